#pragma once

#include <QValidator>

class QLineEdit;

namespace milfolio {

// A length limit on what the user types into a line edit, unlike QLineEdit's maximum
// length, which also cuts a longer text that the program put there. The text the edit holds
// when the limit is installed stays as it is; deleting is always allowed; typing or pasting
// never makes the text longer than the limit or than it was (once shorter, no longer than
// the limit); what goes beyond is cut off where it was inserted.
class TypingLimit : public QValidator {
    Q_OBJECT
public:
    // Installs the limit of `limit` characters on `edit`, after the program set its text.
    TypingLimit(QLineEdit *edit, int limit);

    State validate(QString &input, int &pos) const override;

private:
    int m_limit;
    mutable qsizetype m_ceiling; // the longest the text may grow to now
};

} // namespace milfolio
