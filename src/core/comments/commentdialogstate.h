#pragma once

#include <QPoint>
#include <QString>

namespace milfolio {

// What the comment dialog shows and gives back: its caption, the text, which anchor radio
// button is checked, the paper-centre and line-break check boxes, and where it opens.
struct CommentDialogState {
    // The anchor radio buttons in their order on the dialog; NoRadio leaves them as they are
    // when showing and means "none checked" when read back.
    enum Radio { NoRadio = -1, TopLeft = 0, TopCentre = 1, BottomLeft = 2, BottomCentre = 3 };

    QString caption;
    QString text;             // lines separated by CR LF when lineBreak is set
    int radio = NoRadio;
    bool paperCentre = false;
    bool lineBreak = false;
    QPoint screenPos;         // the dialog's top-left corner, screen pixels

    bool operator==(const CommentDialogState &) const = default;
};

} // namespace milfolio
