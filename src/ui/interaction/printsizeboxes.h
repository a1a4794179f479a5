#pragma once

#include "printsizes/printsize.h"

#include <QObject>

#include <vector>

class QComboBox;
class QHBoxLayout;
class QSpinBox;
class QWidget;

namespace milfolio {

// The choice of a print size in the dialogs that lay out exact-size prints: a list of the known
// sizes and ID photo rules with その他 last, and the sides of a free size in two boxes, kept in
// step: a size chosen shows its sides, sides typed choose the size they are, else その他.
class PrintSizeBoxes : public QObject {
    Q_OBJECT
public:
    // The boxes as children of `parent`, showing the first known size.
    explicit PrintSizeBoxes(QWidget *parent);

    QComboBox *list() const { return m_list; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }
    // The two sides in one row, "W × H", for a form.
    QHBoxLayout *sidesRow() const;

    // Shows `size`: the size itself in the list, else the first of its sides (a plain size
    // before the rules of its sides), else その他 with its sides.
    void setSize(const PrintSize &size);
    // The size chosen: the list's, or a free one of the sides typed.
    PrintSize size() const;

signals:
    void changed();

private:
    std::vector<PrintSize> m_sizes; // the list's items before その他
    QWidget *m_parent;
    QComboBox *m_list;
    QSpinBox *m_width;
    QSpinBox *m_height;
};

} // namespace milfolio
