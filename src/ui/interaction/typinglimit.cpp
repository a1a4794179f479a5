#include "interaction/typinglimit.h"

#include <QLineEdit>

namespace milfolio {

TypingLimit::TypingLimit(QLineEdit *edit, int limit)
    : QValidator(edit)
    , m_limit(limit)
    , m_ceiling(qMax<qsizetype>(limit, edit->text().size()))
{
    edit->setValidator(this);
}

QValidator::State TypingLimit::validate(QString &input, int &pos) const
{
    if (input.size() > m_ceiling) {
        // What was typed or pasted ends at the cursor: the excess goes from there back.
        const qsizetype excess = input.size() - m_ceiling;
        const qsizetype from = qMax<qsizetype>(0, pos - excess);
        input.remove(from, pos - from);
        pos = static_cast<int>(from);
        if (input.size() > m_ceiling)
            input.truncate(m_ceiling);
    }
    // A long text, once shortened, does not grow back past the limit.
    m_ceiling = qMax<qsizetype>(m_limit, qMin(m_ceiling, input.size()));
    return Acceptable;
}

} // namespace milfolio
