// The comment dialog and the real dialogs' comment interaction built on it.
#include "app/widgetdialogs.h"
#include "comments/commentdialog.h"
#include "comments/commentdialogstate.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <array>

using namespace milfolio;

namespace {

// Runs `step` once the next modal loop is running (queued, so it runs inside exec()).
template <typename F>
void WhenModal(QObject *context, F step)
{
    QMetaObject::invokeMethod(context, step, Qt::QueuedConnection);
}

} // namespace

class TestCommentDialog : public QObject {
    Q_OBJECT
private slots:
    // The two edits have the same rectangle because they take turns in one place, depending on the
    // line-break box. An empty caption marks a control whose text is not compared.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        QTest::newRow("lineEdit") << "lineEdit" << QRect(12, 28, 245, 20) << QString();
        QTest::newRow("topLeftButton") << "topLeftButton" << QRect(12, 8, 49, 17) << "左上";
        QTest::newRow("topCentreButton") << "topCentreButton" << QRect(128, 8, 49, 17) << "中上";
        QTest::newRow("bottomLeftButton") << "bottomLeftButton" << QRect(12, 52, 49, 17) << "左下";
        QTest::newRow("bottomCentreButton") << "bottomCentreButton" << QRect(128, 52, 49, 17) << "中下";
        QTest::newRow("okButton") << "okButton" << QRect(56, 80, 73, 21) << "Ok";
        QTest::newRow("cancelButton") << "cancelButton" << QRect(141, 80, 73, 21) << "Cancel";
        QTest::newRow("paperCentreBox") << "paperCentreBox" << QRect(192, 52, 65, 17) << "用紙中央";
        QTest::newRow("multiLineEdit") << "multiLineEdit" << QRect(12, 28, 245, 20) << QString();
        QTest::newRow("multiLineBox") << "multiLineBox" << QRect(192, 8, 41, 17) << "改行";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        CommentDialog f;
        // Maps the row's name to the member. at() throws on a name that is not listed, so a
        // misspelt row cannot pass unnoticed.
        const std::map<QString, QWidget *> controls = {
            {"lineEdit", f.lineEdit}, {"topLeftButton", f.topLeftButton}, {"topCentreButton", f.topCentreButton},
            {"bottomLeftButton", f.bottomLeftButton}, {"bottomCentreButton", f.bottomCentreButton}, {"okButton", f.okButton},
            {"cancelButton", f.cancelButton}, {"paperCentreBox", f.paperCentreBox}, {"multiLineEdit", f.multiLineEdit}, {"multiLineBox", f.multiLineBox}};
        QWidget *w = controls.at(name);
        QCOMPARE(w->geometry(), rect);
        // Radio buttons, check boxes and push buttons share this base class. For the two edits the
        // cast gives null and the caption check is left out.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(b->text(), caption);
    }

    void designState()
    {
        CommentDialog f;
        QCOMPARE(f.size(), QSize(268, 112));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        QCOMPARE(f.minimumSize(), f.maximumSize()); // not resizable
        QCOMPARE(f.windowTitle(), QString());
        QCOMPARE(f.font().pixelSize(), 12);
        // The element type is spelled out because radio buttons and check boxes are different
        // classes, and the list needs their common base.
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{f.topLeftButton, f.topCentreButton, f.bottomLeftButton,
                                                                            f.bottomCentreButton, f.paperCentreBox, f.multiLineBox})
            QVERIFY(!b->isChecked());
        // With no default button, QDialog has nothing to click on Enter. The single-line box
        // therefore has to accept the dialog itself, and Enter in the multi-line box stays free to
        // start a new line.
        for (QPushButton *b : {f.okButton, f.cancelButton}) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
        QCOMPARE(f.multiLineEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void tabOrder()
    {
        CommentDialog f;
        // This order is used again by index in escapeDoesNotClose(), so a change to it has to be
        // made in both places.
        const QList<QWidget *> order = {f.lineEdit, f.topLeftButton, f.topCentreButton, f.bottomLeftButton, f.bottomCentreButton,
                                        f.okButton, f.cancelButton, f.paperCentreBox, f.multiLineEdit, f.multiLineBox};
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *next = order[i]->nextInFocusChain();
            // Skip what is not a control of the dialog (scroll bars and viewports of the memo).
            while (!order.contains(next))
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i + 1]);
        }
    }

    void radioButtonsAreOneGroup()
    {
        CommentDialog f;
        f.topCentreButton->setChecked(true);
        // Clicking one button has to clear the one set before it, although that one was set from
        // code.
        f.bottomCentreButton->click();
        QVERIFY(f.bottomCentreButton->isChecked());
        QVERIFY(!f.topLeftButton->isChecked() && !f.topCentreButton->isChecked() && !f.bottomLeftButton->isChecked());
        f.bottomCentreButton->click(); // a checked one cannot be cleared by itself
        QVERIFY(f.bottomCentreButton->isChecked());
    }

    void enterInSingleLineIsOk()
    {
        CommentDialog f;
        f.lineEdit->setText(QStringLiteral("old"));
        WhenModal(&f, [&f] {
            QVERIFY(f.isVisible());
            // Showing the dialog selects the whole text, so typing replaces "old"; otherwise the
            // result would be "oldabc".
            QTest::keyClicks(f.lineEdit, QStringLiteral("abc")); // overtypes the selected text
            QTest::keyClick(f.lineEdit, Qt::Key_Return);
        });
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QCOMPARE(f.lineEdit->text(), QStringLiteral("abc"));
        QVERIFY(!f.isVisible());
    }

    void enterInMultiLineStartsLine()
    {
        CommentDialog f;
        // Checked before the dialog is shown, so it opens with the multi-line box in place.
        f.multiLineBox->setChecked(true);
        WhenModal(&f, [&f] {
            QTest::keyClicks(f.multiLineEdit, QStringLiteral("x"));
            QTest::keyClick(f.multiLineEdit, Qt::Key_Return);
            QTest::keyClicks(f.multiLineEdit, QStringLiteral("y"));
            QVERIFY(f.isVisible()); // Enter did not close it
            f.cancelButton->click();
        });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        // The edit keeps its text after Cancel, which lets the test read it here. Line ends are
        // handed out as CR LF, whatever the widget uses inside.
        QCOMPARE(f.multiLineText(), QStringLiteral("x\r\ny"));
    }

    void escapeDoesNotClose_data()
    {
        // "lineBreak" has to fit the focused control: the multi-line box is hidden, and cannot
        // take the focus, unless it is set.
        QTest::addColumn<bool>("lineBreak");
        QTest::addColumn<int>("focus"); // tab order index of the focused control
        QTest::newRow("single-line box") << false << 0;
        QTest::newRow("radio button") << false << 2;
        QTest::newRow("Cancel button") << false << 6;
        QTest::newRow("check box") << true << 7;
        QTest::newRow("multi-line box") << true << 8;
    }
    void escapeDoesNotClose()
    {
        QFETCH(bool, lineBreak);
        QFETCH(int, focus);
        CommentDialog f;
        f.lineEdit->setText(QStringLiteral("a long comment"));
        // Switching carries the text set one line above into the multi-line box, so both modes
        // start with the same comment.
        f.multiLineBox->setChecked(lineBreak);
        const std::array<QWidget *, 10> order = {f.lineEdit, f.topLeftButton, f.topCentreButton, f.bottomLeftButton,
                                                 f.bottomCentreButton, f.okButton, f.cancelButton, f.paperCentreBox, f.multiLineEdit,
                                                 f.multiLineBox};
        QWidget *target = order[static_cast<size_t>(focus)];
        bool stayed = false;
        WhenModal(&f, [&] {
            target->setFocus();
            // QDialog normally rejects on Escape, which would throw away a long text at one stray
            // key. The key is sent twice in case the first press just changes some state.
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Escape);
            // Lets a close that was merely queued take effect before the dialog is looked at.
            QCoreApplication::processEvents();
            // Stored and checked after exec(). The Ok click that follows ends the dialog whichever
            // way this turned out.
            stayed = f.isVisible();
            f.okButton->click();
        });
        // Only Ok ended the dialog; the text is still there.
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QVERIFY(stayed);
        QCOMPARE(lineBreak ? f.multiLineText() : f.lineEdit->text(), QStringLiteral("a long comment"));
    }

    // One dialog is run three times, which also shows that a result does not carry over into the
    // next showing. The title bar's close counts as Cancel.
    void buttonsAndCloseBox()
    {
        CommentDialog f;
        WhenModal(&f, [&f] { f.okButton->click(); });
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        WhenModal(&f, [&f] { f.cancelButton->click(); });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        WhenModal(&f, [&f] { f.close(); });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
    }

    // Both languages are tried, as captions of another length must not make the controls overlap.
    void multiLineBoxShowsThreeLines_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    void multiLineBoxShowsThreeLines()
    {
        QFETCH(bool, english);
        CommentDialog f(nullptr, english ? InterfaceLanguage::English : InterfaceLanguage::Japanese);
        // Has to be shown first: a child of a hidden window is never reported as visible.
        f.show();
        // The size and the Ok button's place with one line, kept for the comparison after
        // switching back.
        const QSize single = f.size();
        const QRect ok = f.okButton->geometry();
        f.multiLineBox->click();
        QVERIFY(f.multiLineEdit->isVisible());
        QTest::keyClicks(f.multiLineEdit, QStringLiteral("first"));
        QTest::keyClick(f.multiLineEdit, Qt::Key_Return);
        QTest::keyClicks(f.multiLineEdit, QStringLiteral("second"));
        QTest::keyClick(f.multiLineEdit, Qt::Key_Return);
        QTest::keyClicks(f.multiLineEdit, QStringLiteral("third"));
        QCOMPARE(f.multiLineText(), QStringLiteral("first\r\nsecond\r\nthird"));
        // Every line is in sight, the first one too.
        QCOMPARE(f.multiLineEdit->verticalScrollBar()->value(), 0);
        for (int line = 0; line < 3; ++line) {
            // The cursor rectangle at the start of each block is in viewport coordinates, so it
            // can be compared with the viewport's height directly.
            const QRect r = f.multiLineEdit->cursorRect(QTextCursor(f.multiLineEdit->document()->findBlockByNumber(line)));
            QVERIFY2(r.top() >= 0 && r.bottom() < f.multiLineEdit->viewport()->height(), qPrintable(QString::number(line)));
        }
        // The dialog grew to hold the box; nothing overlaps and everything stays inside it.
        QVERIFY(f.height() > single.height());
        // The dialog is as fixed in size when large as it was when small.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        // The single-line box is left out, because it is hidden while the multi-line box is shown.
        const QList<QWidget *> shown{f.topLeftButton, f.topCentreButton, f.bottomLeftButton, f.bottomCentreButton, f.okButton,
                                     f.cancelButton, f.paperCentreBox, f.multiLineBox, f.multiLineEdit};
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY(f.rect().contains(shown[i]->geometry()));
            // Starting at i + 1 compares each pair once: nine controls give 36 pairs.
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()), qPrintable(QStringLiteral("%1/%2").arg(i).arg(j)));
        }
        // One line again: the dialog as it was.
        f.multiLineBox->click();
        QCOMPARE(f.size(), single);
        QCOMPARE(f.okButton->geometry(), ok);
    }

    void lineBreakSwitchesBoxes()
    {
        CommentDialog f;
        f.show();
        f.lineEdit->setText(QStringLiteral("one line"));
        f.multiLineBox->click();
        QVERIFY(f.multiLineEdit->isVisible());
        QVERIFY(!f.lineEdit->isVisible());
        QCOMPARE(f.multiLineText(), QStringLiteral("one line"));
        f.setMultiLineText(QStringLiteral("x\r\ny\r\nz"));
        f.multiLineBox->click();
        QVERIFY(f.lineEdit->isVisible());
        QVERIFY(!f.multiLineEdit->isVisible());
        // Going back to one line drops the breaks and puts nothing in their place, so x, y and z
        // run together.
        QCOMPARE(f.lineEdit->text(), QStringLiteral("xyz"));
        f.multiLineBox->setChecked(true);
        // A text of line breaks alone becomes an empty line.
        f.setMultiLineText(QStringLiteral("\r\n\r\n"));
        f.multiLineBox->setChecked(false); // set by the caller: the same switch as a click
        QCOMPARE(f.lineEdit->text(), QString());
        QCOMPARE(f.size(), QSize(268, 112));
    }

    void showFocusesAndSelectsAll_data()
    {
        QTest::addColumn<bool>("lineBreak");
        QTest::newRow("single-line") << false;
        QTest::newRow("multi-line") << true;
    }

    void showFocusesAndSelectsAll()
    {
        QFETCH(bool, lineBreak);
        CommentDialog f;
        // Set before the texts. Switching copies the text from one box to the other, so a later
        // switch would overwrite "a\r\nbc" with "abc".
        f.multiLineBox->setChecked(lineBreak);
        f.lineEdit->setText(QStringLiteral("abc"));
        f.setMultiLineText(QStringLiteral("a\r\nbc"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        if (lineBreak) {
            // focusWidget() names the child that holds the focus within this window, so the check
            // does not need the window to be the active one.
            QCOMPARE(f.focusWidget(), f.multiLineEdit);
            QVERIFY(f.multiLineEdit->isVisible() && !f.lineEdit->isVisible());
            // QTextCursor gives a line end inside a selection as U+2029.
            QCOMPARE(f.multiLineEdit->textCursor().selectedText(), QStringLiteral("a\u2029bc")); // all of it
        } else {
            QCOMPARE(f.focusWidget(), f.lineEdit);
            QVERIFY(f.lineEdit->isVisible() && !f.multiLineEdit->isVisible());
            QCOMPARE(f.lineEdit->selectedText(), QStringLiteral("abc"));
        }
    }

    // Runs three showings of one dialog through the state object: changes accepted, radio buttons
    // left alone, and a cancelled edit.
    void widgetDialogsRoundTrip()
    {
        WidgetDialogs dialogs;
        // The steps need the very widget that commentDialog() shows, not a dialog of their own.
        CommentDialog &f = dialogs.commentDialogWidget();
        CommentDialogState s;
        s.caption = QStringLiteral("コメント修正");
        s.text = QStringLiteral("a\r\nb");
        s.lineBreak = true;
        s.radio = CommentDialogState::BottomLeft;
        s.paperCentre = true;
        s.screenPos = QPoint(140, 90);
        // Checks first that each field of the state arrived in the dialog, then changes the
        // controls for the way back.
        WhenModal(&f, [&f] {
            QCOMPARE(f.windowTitle(), QStringLiteral("コメント修正"));
            QCOMPARE(f.pos(), QPoint(140, 90));
            QVERIFY(f.bottomLeftButton->isChecked());
            QVERIFY(f.paperCentreBox->isChecked());
            QVERIFY(f.multiLineEdit->isVisible());
            QCOMPARE(f.multiLineText(), QStringLiteral("a\r\nb"));
            f.topCentreButton->click();
            f.paperCentreBox->click();
            // The text is fully selected on showing, so typing would replace it. Ctrl+End drops
            // the selection and goes to the end of the last line.
            QTest::keyClick(f.multiLineEdit, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(f.multiLineEdit, Qt::Key_Return);
            QTest::keyClicks(f.multiLineEdit, QStringLiteral("c"));
            f.okButton->click();
        });
        QVERIFY(dialogs.commentDialog(s));
        // On Ok the state is overwritten with what the controls hold, so the same object serves as
        // input and result.
        QCOMPARE(s.text, QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(s.radio, int(CommentDialogState::TopCentre));
        QVERIFY(!s.paperCentre);
        QVERIFY(s.lineBreak);

        // The next showing: the radio buttons stay as they were when the caller leaves them.
        CommentDialogState keep;
        keep.caption = QStringLiteral("コメント修正");
        keep.text = QStringLiteral("single");
        // NoRadio tells the dialog to leave the buttons untouched. The top-centre choice of the
        // first showing is still there and is written into the state on Ok.
        keep.radio = CommentDialogState::NoRadio;
        WhenModal(&f, [&f] {
            QVERIFY(f.lineEdit->isVisible());
            QCOMPARE(f.lineEdit->text(), QStringLiteral("single"));
            QTest::keyClick(f.lineEdit, Qt::Key_End);
            QTest::keyClicks(f.lineEdit, QStringLiteral("!"));
            // The Enter key of the number pad has to work like Return, which the earlier test
            // uses.
            QTest::keyClick(f.lineEdit, Qt::Key_Enter);
        });
        QVERIFY(dialogs.commentDialog(keep));
        QCOMPARE(keep.text, QStringLiteral("single!"));
        QCOMPARE(keep.radio, int(CommentDialogState::TopCentre));
        QVERIFY(!keep.lineBreak);

        // A copy of the accepted state, so the text before and after the cancelled showing can be
        // compared.
        CommentDialogState cancelled = keep;
        WhenModal(&f, [&f] {
            QTest::keyClick(f.lineEdit, Qt::Key_Escape); // changes nothing
            QTest::keyClicks(f.lineEdit, QStringLiteral("?"));
            f.cancelButton->click();
        });
        QVERIFY(!dialogs.commentDialog(cancelled));
        // The typed "?" reached the edit but not the state: a cancelled dialog writes nothing
        // back.
        QCOMPARE(cancelled.text, keep.text);
    }
};

QTEST_MAIN(TestCommentDialog)
#include "tst_commentdialog.moc"
