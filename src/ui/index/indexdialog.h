#pragma once

#include "index/indexdialogstate.h"
#include "index/indexrun.h"
#include "metadata/picturemetadata.h"

#include <QDialog>
#include <QHash>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace milfolio {

class Dialogs;
class PrintSizeBoxes;

// The index sheet dialog: the list of pictures (added as files, as folders or by dropping
// them on it), the count of pictures and pages, the choices for the sheets (the index grid of
// 1 to 24 a sheet with titles by a template of placeholders listed beside its field, and the
// first picture's title as it will print; or exact-size prints of every picture, with cut
// marks or borderless), and the buttons that print the sheets in one job or save them as one
// PDF or as PNG sheets. A choice that cannot be laid out says why in the count's place, and
// the output buttons wait until it can. Its own file and folder dialogs go through `dialogs`.
class IndexDialog : public QDialog {
    Q_OBJECT
public:
    explicit IndexDialog(Dialogs &dialogs, QWidget *parent = nullptr);

    void setState(const IndexDialogState &state);
    IndexDialogState state() const;
    // Shows the dialog modally; returns the button it was closed with.
    IndexDialogState::Action run();

    // Adds picture files and the pictures of folders (subfolders too when so chosen) to the
    // end of the list, leaving out those already in it.
    void addPaths(const QStringList &paths);
    // The line under the list: "画像 N 枚 → M ページ", for exact-size prints with the prints
    // and how many a sheet takes; or why the prints chosen cannot be laid out.
    QString countText() const;

    // The controls, for tests.
    QListWidget *list() const { return m_list; }
    QPushButton *addFilesButton() const { return m_addFiles; }
    QPushButton *addFolderButton() const { return m_addFolder; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *removeAllButton() const { return m_removeAll; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *savePdfButton() const { return m_savePdf; }
    QPushButton *savePngButton() const { return m_savePng; }
    QCheckBox *recursiveBox() const { return m_recursive; }
    QRadioButton *sixButton() const { return m_six; }
    QRadioButton *twentyFourButton() const { return m_twentyFour; }
    // Any other number a sheet, 1 to 24, beside the button that chooses it.
    QRadioButton *otherCountButton() const { return m_otherCount; }
    QSpinBox *perSheetBox() const { return m_perSheet; }
    // The index grid, or exact-size prints with their choices.
    QRadioButton *gridButton() const { return m_grid; }
    QRadioButton *printsButton() const { return m_prints; }
    QComboBox *sizeBox() const { return m_size; }
    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }
    QComboBox *orientationBox() const { return m_orientation; } // in PrintOrientation's order
    QRadioButton *copiesButton() const { return m_copiesEach; }
    QSpinBox *copiesBox() const { return m_copies; }
    QRadioButton *fillButton() const { return m_fill; }
    QCheckBox *cutMarksBox() const { return m_cutMarks; }
    QCheckBox *borderlessBox() const { return m_borderless; }
    QDoubleSpinBox *bleedBox() const { return m_bleed; }
    // The paper the sheets are laid out on and printed on.
    QComboBox *paperBox() const { return m_paper; }
    QLineEdit *headerEdit() const { return m_header; }
    QRadioButton *titleTemplateButton() const { return m_titleTemplate; }
    QCheckBox *borderBox() const { return m_border; }
    QLineEdit *titleTemplateEdit() const { return m_template; }
    // The placeholders beside the template field; activating one inserts it at the cursor.
    QListWidget *placeholderList() const { return m_placeholders; }
    // The first picture's title as the sheets will print it, line for line, at the chosen
    // number per page, titles and template (empty without pictures or titles).
    QLabel *titlePreview() const { return m_titlePreview; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void addFiles();
    void addFolder();
    void removeSelected();
    void removeAll();
    void updateControls();
    void insertPlaceholder(const QString &placeholder);
    void updateTitlePreview();
    void finish(IndexDialogState::Action action);
    // The chosen size of exact-size prints (borderless or not).
    PrintSize chosenSize() const;
    // The plan of exact-size prints for `s` as the run will make it, from the pictures'
    // headers (each read once).
    IndexPlan plannedPrints(const IndexDialogState &s) const;

    Dialogs &m_dialogs;
    IndexDialogState::Action m_action = IndexDialogState::Close;
    QString m_lastFolder;
    SheetStyle m_style;
    // What the first picture's file tells, read once for the preview.
    QString m_previewPath;
    QSize m_previewSize;
    PictureMetadata m_previewMetadata;
    QListWidget *m_list;
    QLabel *m_count;
    QPushButton *m_addFiles;
    QPushButton *m_addFolder;
    QCheckBox *m_recursive;
    QPushButton *m_remove;
    QPushButton *m_removeAll;
    // The upright sizes and metadata of the listed pictures, read when prints are counted.
    mutable QHash<QString, QSize> m_sizes;
    mutable QHash<QString, PictureMetadata> m_metadata;
    PrintSizeBoxes *m_sizeBoxes;
    QRadioButton *m_grid;
    QRadioButton *m_prints;
    QGroupBox *m_perSheetGroup;
    QRadioButton *m_six;
    QRadioButton *m_twentyFour;
    QRadioButton *m_otherCount;
    QSpinBox *m_perSheet;
    QGroupBox *m_printsGroup;
    QComboBox *m_size;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QComboBox *m_orientation;
    QRadioButton *m_copiesEach;
    QSpinBox *m_copies;
    QRadioButton *m_fill;
    QCheckBox *m_cutMarks;
    QCheckBox *m_borderless;
    QDoubleSpinBox *m_bleed;
    QGroupBox *m_titles;
    QComboBox *m_paper;
    QRadioButton *m_byName;
    QRadioButton *m_byDate;
    QRadioButton *m_titleName;
    QRadioButton *m_titleStem;
    QRadioButton *m_titleNone;
    QRadioButton *m_titleTemplate;
    QLineEdit *m_template;
    QListWidget *m_placeholders;
    QLabel *m_titlePreview;
    QCheckBox *m_border;
    QLineEdit *m_header;
    QCheckBox *m_layouts;
    QPushButton *m_print;
    QPushButton *m_savePdf;
    QPushButton *m_savePng;
    QPushButton *m_close;
};

} // namespace milfolio
