#pragma once

#include "index/indexdialogstate.h"
#include "metadata/picturemetadata.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace milfolio {

class Dialogs;

// The index sheet dialog: the list of pictures (added as files, as folders or by dropping
// them on it), the count of pictures and pages, the choices for the sheets (titles by a
// template of placeholders listed beside its field, and the first picture's title as it will
// print), and the buttons
// that print the sheets or save them as one PDF. Its own file and folder dialogs go through
// `dialogs`.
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
    // The line under the list: "画像 N 枚 → M ページ".
    QString countText() const;

    // The controls, for tests.
    QListWidget *list() const { return m_list; }
    QPushButton *addFilesButton() const { return m_addFiles; }
    QPushButton *addFolderButton() const { return m_addFolder; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *removeAllButton() const { return m_removeAll; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *savePdfButton() const { return m_savePdf; }
    QCheckBox *recursiveBox() const { return m_recursive; }
    QRadioButton *sixButton() const { return m_six; }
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
    QRadioButton *m_six;
    QRadioButton *m_twentyFour;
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
    QPushButton *m_close;
};

} // namespace milfolio
