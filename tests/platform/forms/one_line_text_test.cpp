// Boxes of one line hold the text they show, however it comes to them. That
// boxes of several lines keep their tabs and breaks is tested on the windows'
// own (the dashboard's notes and notice board, a job's description).
#include "platform/forms/one_line_text.h"

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QTest>

#include "platform/forms/length_limit.h"
#include "tests/support/window_test_main.h"

namespace {

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A text with each kind of break in it, and what a box of one line holds of it.
const QString kBroken = u("a\tb\r\nc\u2028d\xC2\x85" "e\x0B" "f");
const QString kOneLine = u("a b c d e f");

// Gives `box` `text` the way `way` names, as a person or a window does.
void give(QLineEdit* box, const QString& way, const QString& text)
{
    if (way == QLatin1String("keys")) {
        QApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
    } else if (way == QLatin1String("menu")) {
        QApplication::clipboard()->setText(text);
        box->paste();
    } else if (way == QLatin1String("code")) {
        box->setText(text);
    } else if (way == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        // The drop goes where the drag entered.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else if (way == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
}

} // namespace

class OneLineTextTest : public QObject {
    Q_OBJECT

private slots:
    void eachBreakOfTheLineBecomesOneSpace_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("held");
        QTest::newRow("tab") << u("a\tb") << u("a b");
        QTest::newRow("line feed") << u("a\nb") << u("a b");
        QTest::newRow("carriage return") << u("a\rb") << u("a b");
        QTest::newRow("a line break of two characters is one") << u("a\r\nb") << u("a b");
        QTest::newRow("two line breaks") << u("a\n\rb\n\nc") << u("a  b  c");
        QTest::newRow("vertical tab, form feed") << u("a\x0B\x0C" "b") << u("a  b");
        QTest::newRow("other C0 controls and delete") << u("\x01" "a\x1F\x7F") << u(" a  ");
        QTest::newRow("next line and another C1 control") << u("a\xC2\x85" "b\xC2\x9F") << u("a b ");
        QTest::newRow("line and paragraph separators") << u("a\u2028b\u2029") << u("a b ");
        QTest::newRow("at both ends") << u("\na\r\n") << u(" a ");
        QTest::newRow("what a person sees stays") << u("a\u00A0b\u200Dc 😀 \u0627\u0644")
                                                  << u("a\u00A0b\u200Dc 😀 \u0627\u0644");
        QTest::newRow("empty") << QString() << QString();
    }
    void eachBreakOfTheLineBecomesOneSpace()
    {
        QFETCH(QString, given);
        QFETCH(QString, held);
        QCOMPARE(forms::oneLineText(given), held);
    }

    // Every way a text reaches a box of one line, into a plain box, a limited
    // one and an editable combo box's: the box holds the text it shows, the
    // cursor after it. "loaded" is a window's load before the box is shown:
    // the text set, or a combo box's entry made current.
    void aBoxHoldsWhatItShowsHoweverTheTextComes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        for (const char* kind : {"plain", "limited", "combo"})
            for (const char* way : {"keys", "menu", "code", "drop", "input method", "loaded"})
                QTest::addRow("%s box, %s", kind, way) << QString::fromLatin1(kind) << QString::fromLatin1(way);
    }
    void aBoxHoldsWhatItShowsHoweverTheTextComes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        std::unique_ptr<QWidget> shown;
        QLineEdit* box = nullptr;
        const bool loaded = way == QLatin1String("loaded");
        if (kind == QLatin1String("combo")) {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            box = combo->lineEdit();
            shown.reset(combo);
            if (loaded)
                combo->addItem(kBroken);
        } else {
            box = new QLineEdit;
            if (kind == QLatin1String("limited"))
                forms::limitLength(box, 20);
            shown.reset(box);
            if (loaded)
                box->setText(kBroken);
        }
        shown->show();
        if (!loaded)
            give(box, way, kBroken);
        QCOMPARE(box->text(), kOneLine);
        QCOMPARE(box->cursorPosition(), kOneLine.size());
    }

    // A limit counts the characters the box holds: a line break of two
    // characters takes the room of its one space.
    void aLimitCountsTheTextAsHeld()
    {
        for (const char* way : {"keys", "menu"}) {
            QLineEdit box;
            forms::limitLength(&box, 5);
            box.show();
            give(&box, QString::fromLatin1(way), u("ab\r\ncdef"));
            QCOMPARE(box.text(), u("ab cd"));
        }
    }

    // A paste by keys into a limited box is one undo step of its own, as any
    // paste: undo takes it back, and nothing typed before or after it.
    void undoTakesBackAPasteByKeysWhole()
    {
        QLineEdit box;
        forms::limitLength(&box, 20);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("ab"));
        give(&box, QStringLiteral("keys"), u("\tc\n"));
        QCOMPARE(box.text(), u("ab c "));
        QTest::keyClicks(&box, QStringLiteral("d"));
        box.undo();
        QCOMPARE(box.text(), u("ab c "));
        box.undo();
        QCOMPARE(box.text(), u("ab"));
        box.redo();
        QCOMPARE(box.text(), u("ab c "));
    }

    // A box's own validator still judges the text, behind the one that keeps
    // it to one line; one given later gets it in front again.
    void aBoxKeepsItsOwnValidator()
    {
        QLineEdit box;
        box.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z ]*")), &box));
        box.show();
        give(&box, QStringLiteral("menu"), u("ab\tcd"));
        QCOMPARE(box.text(), u("ab cd"));
        give(&box, QStringLiteral("menu"), u("1"));
        QCOMPARE(box.text(), u("ab cd"));

        box.clear();
        box.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), &box));
        give(&box, QStringLiteral("keys"), u("1\t2"));
        QCOMPARE(box.text(), u("1 2"));
        give(&box, QStringLiteral("keys"), u("x"));
        QCOMPARE(box.text(), u("1 2"));
    }
};

WINDOW_TEST_MAIN(OneLineTextTest)
#include "one_line_text_test.moc"
