#pragma once

#include "geometry/pagefont.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;

namespace milfolio {

// The font dialog of the font command, opened on the page font: face, size, the four style
// bits as check boxes that work for every face (Qt draws bold and italic for faces that have
// no such style of their own), a colour of the classic sixteen, and a sample in the chosen
// font and colour.
class PageFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageFontDialog(const PageFont &font, QWidget *parent = nullptr);

    // The font as chosen now. What the user did not change keeps its stored value exactly
    // (face name, pitch and character set, size, style bits, colour), so an unchanged font
    // travels unchanged.
    PageFont pageFont() const;

    QFontComboBox *familyChooser() const { return m_family; }
    QComboBox *sizeChooser() const { return m_size; }
    QCheckBox *boldBox() const { return m_bold; }
    QCheckBox *italicBox() const { return m_italic; }
    QCheckBox *underlineBox() const { return m_underline; }
    QCheckBox *strikeOutBox() const { return m_strikeOut; }
    QComboBox *colorChooser() const { return m_colors; }
    QLabel *sample() const { return m_sample; }

private:
    void updateSample();

    PageFont m_initial;
    QString m_initialFamily;
    QString m_initialSizeText;
    int m_initialColorIndex = 0;
    QFontComboBox *m_family = nullptr;
    QComboBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QComboBox *m_colors = nullptr;
    QLabel *m_sample = nullptr;
};

} // namespace milfolio
