// The comment dialog TForm2 and the real dialogs' comment interaction built on it.
#include "app/widgetdialogs.h"
#include "comments/commentdialogstate.h"
#include "comments/tform2.h"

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
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Edit1") << "Edit1" << QRect(12, 28, 245, 20) << QString();
        QTest::newRow("RadioButton1") << "RadioButton1" << QRect(12, 8, 49, 17) << "左上";
        QTest::newRow("RadioButton2") << "RadioButton2" << QRect(128, 8, 49, 17) << "中上";
        QTest::newRow("RadioButton3") << "RadioButton3" << QRect(12, 52, 49, 17) << "左下";
        QTest::newRow("RadioButton4") << "RadioButton4" << QRect(128, 52, 49, 17) << "中下";
        QTest::newRow("Button1") << "Button1" << QRect(56, 80, 73, 21) << "Ok";
        QTest::newRow("Button2") << "Button2" << QRect(141, 80, 73, 21) << "Cancel";
        QTest::newRow("CheckBox1") << "CheckBox1" << QRect(192, 52, 65, 17) << "用紙中央";
        QTest::newRow("Memo1") << "Memo1" << QRect(12, 28, 245, 20) << QString();
        QTest::newRow("CheckBox2") << "CheckBox2" << QRect(192, 8, 41, 17) << "改行";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        TForm2 f;
        const std::map<QString, QWidget *> controls = {
            {"Edit1", f.Edit1}, {"RadioButton1", f.RadioButton1}, {"RadioButton2", f.RadioButton2},
            {"RadioButton3", f.RadioButton3}, {"RadioButton4", f.RadioButton4}, {"Button1", f.Button1},
            {"Button2", f.Button2}, {"CheckBox1", f.CheckBox1}, {"Memo1", f.Memo1}, {"CheckBox2", f.CheckBox2}};
        QWidget *w = controls.at(name);
        QCOMPARE(w->geometry(), rect);
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            QCOMPARE(b->text(), caption);
    }

    void designState()
    {
        TForm2 f;
        QCOMPARE(f.size(), QSize(268, 112));
        QCOMPARE(f.minimumSize(), f.maximumSize()); // not resizable
        QCOMPARE(f.windowTitle(), QString());
        QCOMPARE(f.font().pixelSize(), 12);
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{f.RadioButton1, f.RadioButton2, f.RadioButton3,
                                                                            f.RadioButton4, f.CheckBox1, f.CheckBox2})
            QVERIFY(!b->isChecked());
        for (QPushButton *b : {f.Button1, f.Button2}) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
        QCOMPARE(f.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void tabOrder()
    {
        TForm2 f;
        const QList<QWidget *> order = {f.Edit1, f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4,
                                        f.Button1, f.Button2, f.CheckBox1, f.Memo1, f.CheckBox2};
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
        TForm2 f;
        f.RadioButton2->setChecked(true);
        f.RadioButton4->click();
        QVERIFY(f.RadioButton4->isChecked());
        QVERIFY(!f.RadioButton1->isChecked() && !f.RadioButton2->isChecked() && !f.RadioButton3->isChecked());
        f.RadioButton4->click(); // a checked one cannot be cleared by itself
        QVERIFY(f.RadioButton4->isChecked());
    }

    void enterInSingleLineIsOk()
    {
        TForm2 f;
        f.Edit1->setText(QStringLiteral("old"));
        WhenModal(&f, [&f] {
            QVERIFY(f.isVisible());
            QTest::keyClicks(f.Edit1, QStringLiteral("abc")); // overtypes the selected text
            QTest::keyClick(f.Edit1, Qt::Key_Return);
        });
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QCOMPARE(f.Edit1->text(), QStringLiteral("abc"));
        QVERIFY(!f.isVisible());
    }

    void enterInMultiLineStartsLine()
    {
        TForm2 f;
        f.CheckBox2->setChecked(true);
        WhenModal(&f, [&f] {
            QTest::keyClicks(f.Memo1, QStringLiteral("x"));
            QTest::keyClick(f.Memo1, Qt::Key_Return);
            QTest::keyClicks(f.Memo1, QStringLiteral("y"));
            QVERIFY(f.isVisible()); // Enter did not close it
            f.Button2->click();
        });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        QCOMPARE(f.memoText(), QStringLiteral("x\r\ny"));
    }

    void escapeDoesNotClose_data()
    {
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
        TForm2 f;
        f.Edit1->setText(QStringLiteral("a long comment"));
        f.CheckBox2->setChecked(lineBreak);
        const std::array<QWidget *, 10> order = {f.Edit1, f.RadioButton1, f.RadioButton2, f.RadioButton3,
                                                 f.RadioButton4, f.Button1, f.Button2, f.CheckBox1, f.Memo1,
                                                 f.CheckBox2};
        QWidget *target = order[static_cast<size_t>(focus)];
        bool stayed = false;
        WhenModal(&f, [&] {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Escape);
            QCoreApplication::processEvents();
            stayed = f.isVisible();
            f.Button1->click();
        });
        // Only Ok ended the dialog; the text is still there.
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        QVERIFY(stayed);
        QCOMPARE(lineBreak ? f.memoText() : f.Edit1->text(), QStringLiteral("a long comment"));
    }

    void buttonsAndCloseBox()
    {
        TForm2 f;
        WhenModal(&f, [&f] { f.Button1->click(); });
        QCOMPARE(f.exec(), int(QDialog::Accepted));
        WhenModal(&f, [&f] { f.Button2->click(); });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
        WhenModal(&f, [&f] { f.close(); });
        QCOMPARE(f.exec(), int(QDialog::Rejected));
    }

    void multiLineBoxShowsThreeLines_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    void multiLineBoxShowsThreeLines()
    {
        QFETCH(bool, english);
        TForm2 f(nullptr, english ? InterfaceLanguage::English : InterfaceLanguage::Japanese);
        f.show();
        const QSize single = f.size();
        const QRect ok = f.Button1->geometry();
        f.CheckBox2->click();
        QVERIFY(f.Memo1->isVisible());
        QTest::keyClicks(f.Memo1, QStringLiteral("first"));
        QTest::keyClick(f.Memo1, Qt::Key_Return);
        QTest::keyClicks(f.Memo1, QStringLiteral("second"));
        QTest::keyClick(f.Memo1, Qt::Key_Return);
        QTest::keyClicks(f.Memo1, QStringLiteral("third"));
        QCOMPARE(f.memoText(), QStringLiteral("first\r\nsecond\r\nthird"));
        // Every line is in sight, the first one too.
        QCOMPARE(f.Memo1->verticalScrollBar()->value(), 0);
        for (int line = 0; line < 3; ++line) {
            const QRect r = f.Memo1->cursorRect(QTextCursor(f.Memo1->document()->findBlockByNumber(line)));
            QVERIFY2(r.top() >= 0 && r.bottom() < f.Memo1->viewport()->height(), qPrintable(QString::number(line)));
        }
        // The dialog grew to hold the box; nothing overlaps and everything stays inside it.
        QVERIFY(f.height() > single.height());
        QCOMPARE(f.minimumSize(), f.maximumSize());
        const QList<QWidget *> shown{f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.Button1,
                                     f.Button2, f.CheckBox1, f.CheckBox2, f.Memo1};
        for (int i = 0; i < shown.size(); ++i) {
            QVERIFY(f.rect().contains(shown[i]->geometry()));
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()), qPrintable(QStringLiteral("%1/%2").arg(i).arg(j)));
        }
        // One line again: the dialog as it was.
        f.CheckBox2->click();
        QCOMPARE(f.size(), single);
        QCOMPARE(f.Button1->geometry(), ok);
    }

    void lineBreakSwitchesBoxes()
    {
        TForm2 f;
        f.show();
        f.Edit1->setText(QStringLiteral("one line"));
        f.CheckBox2->click();
        QVERIFY(f.Memo1->isVisible());
        QVERIFY(!f.Edit1->isVisible());
        QCOMPARE(f.memoText(), QStringLiteral("one line"));
        f.setMemoText(QStringLiteral("x\r\ny\r\nz"));
        f.CheckBox2->click();
        QVERIFY(f.Edit1->isVisible());
        QVERIFY(!f.Memo1->isVisible());
        QCOMPARE(f.Edit1->text(), QStringLiteral("xyz"));
        f.CheckBox2->setChecked(true);
        f.setMemoText(QStringLiteral("\r\n\r\n"));
        f.CheckBox2->setChecked(false); // set by the caller: the same switch as a click
        QCOMPARE(f.Edit1->text(), QString());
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
        TForm2 f;
        f.CheckBox2->setChecked(lineBreak);
        f.Edit1->setText(QStringLiteral("abc"));
        f.setMemoText(QStringLiteral("a\r\nbc"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        if (lineBreak) {
            QCOMPARE(f.focusWidget(), f.Memo1);
            QVERIFY(f.Memo1->isVisible() && !f.Edit1->isVisible());
            QCOMPARE(f.Memo1->textCursor().selectedText(), QStringLiteral("a\u2029bc")); // all of it
        } else {
            QCOMPARE(f.focusWidget(), f.Edit1);
            QVERIFY(f.Edit1->isVisible() && !f.Memo1->isVisible());
            QCOMPARE(f.Edit1->selectedText(), QStringLiteral("abc"));
        }
    }

    void widgetDialogsRoundTrip()
    {
        WidgetDialogs dialogs;
        TForm2 &f = dialogs.form2();
        CommentDialogState s;
        s.caption = QStringLiteral("コメント修正");
        s.text = QStringLiteral("a\r\nb");
        s.lineBreak = true;
        s.radio = CommentDialogState::BottomLeft;
        s.paperCentre = true;
        s.screenPos = QPoint(140, 90);
        WhenModal(&f, [&f] {
            QCOMPARE(f.windowTitle(), QStringLiteral("コメント修正"));
            QCOMPARE(f.pos(), QPoint(140, 90));
            QVERIFY(f.RadioButton3->isChecked());
            QVERIFY(f.CheckBox1->isChecked());
            QVERIFY(f.Memo1->isVisible());
            QCOMPARE(f.memoText(), QStringLiteral("a\r\nb"));
            f.RadioButton2->click();
            f.CheckBox1->click();
            QTest::keyClick(f.Memo1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(f.Memo1, Qt::Key_Return);
            QTest::keyClicks(f.Memo1, QStringLiteral("c"));
            f.Button1->click();
        });
        QVERIFY(dialogs.commentDialog(s));
        QCOMPARE(s.text, QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(s.radio, int(CommentDialogState::TopCentre));
        QVERIFY(!s.paperCentre);
        QVERIFY(s.lineBreak);

        // The next showing: the radio buttons stay as they were when the caller leaves them.
        CommentDialogState keep;
        keep.caption = QStringLiteral("コメント修正");
        keep.text = QStringLiteral("single");
        keep.radio = CommentDialogState::NoRadio;
        WhenModal(&f, [&f] {
            QVERIFY(f.Edit1->isVisible());
            QCOMPARE(f.Edit1->text(), QStringLiteral("single"));
            QTest::keyClick(f.Edit1, Qt::Key_End);
            QTest::keyClicks(f.Edit1, QStringLiteral("!"));
            QTest::keyClick(f.Edit1, Qt::Key_Enter);
        });
        QVERIFY(dialogs.commentDialog(keep));
        QCOMPARE(keep.text, QStringLiteral("single!"));
        QCOMPARE(keep.radio, int(CommentDialogState::TopCentre));
        QVERIFY(!keep.lineBreak);

        CommentDialogState cancelled = keep;
        WhenModal(&f, [&f] {
            QTest::keyClick(f.Edit1, Qt::Key_Escape); // changes nothing
            QTest::keyClicks(f.Edit1, QStringLiteral("?"));
            f.Button2->click();
        });
        QVERIFY(!dialogs.commentDialog(cancelled));
        QCOMPARE(cancelled.text, keep.text);
    }
};

QTEST_MAIN(TestCommentDialog)
#include "tst_commentdialog.moc"
