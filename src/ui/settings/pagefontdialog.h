#pragma once

#include "page/pagefont.h"

#include <QDialog>

class QComboBox;
class QFontDialog;

namespace milfolio {

// The font dialog of the font command: Qt's font chooser (face, style, size, underline,
// strike-out) with a colour choice of the classic sixteen colours beside it, opened on the
// page font. Qt's own font dialog has no colour, hence this wrapper.
class PageFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageFontDialog(const PageFont &font, QWidget *parent = nullptr);

    // The font as chosen now. Face, pitch and character set, and the colour, keep their
    // stored values unless the user changed them, so unchanged fonts travel unchanged.
    PageFont pageFont() const;

    QFontDialog *fontChooser() const { return m_fonts; }
    QComboBox *colorChooser() const { return m_colors; }

private:
    PageFont m_initial;
    QString m_initialFamily;
    int m_initialColorIndex = 0;
    QFontDialog *m_fonts = nullptr;
    QComboBox *m_colors = nullptr;
};

} // namespace milfolio
