// A validator in front of each line box's own, put there by a filter on the
// application's events. A validator sees every new text of a box, however it
// comes, which no event or signal does (the context menu's Paste and setText
// send none); the filter only makes sure the validator is in place first.
#include "platform/forms/one_line_text.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QValidator>

namespace forms {
namespace {

bool breaksTheLine(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

class OneLine : public QValidator {
public:
    OneLine(QLineEdit* box, const QValidator* inner) : QValidator(box), m_inner{inner} {}

    State validate(QString& input, int& pos) const override
    {
        toOneLine(input, pos);
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
        input = oneLineText(input);
    }

private:
    QPointer<const QValidator> m_inner;
};

void guard(QLineEdit* box)
{
    if (dynamic_cast<const OneLine*>(box->validator()))
        return;
    if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
        return;
    box->setValidator(new OneLine(box, box->validator()));
    // A text given before the box met its first event (a window fills its
    // boxes as it loads, before it is shown) passed no validator of ours:
    // the box now holds it as it would have, the cursor after the same
    // character. Told as any change of the text is: the window reads what
    // the box holds, so what it saves is what it showed.
    QString text = box->text();
    int cursor = box->cursorPosition();
    toOneLine(text, cursor);
    if (text != box->text()) {
        box->setText(text);
        box->setCursorPosition(cursor);
    }
}

// The events a box meets before it is shown or takes any input.
bool comesBeforeInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::Polish:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

class OneLineBoxes : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (comesBeforeInput(event->type())) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                guard(box);
        }
        return false;
    }
};

} // namespace

QString oneLineText(const QString& text)
{
    qsizetype first = 0;
    while (first < text.size() && !breaksTheLine(text.at(first)))
        ++first;
    if (first == text.size())
        return text;
    QString plain = text.left(first);
    plain.reserve(text.size());
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!breaksTheLine(c)) {
            plain += c;
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        plain += QLatin1Char(' ');
    }
    return plain;
}

void toOneLine(QString& text, int& pos)
{
    const QString plain = oneLineText(text);
    if (plain == text)
        return;
    // What stands before the cursor changes the same way on its own.
    pos = static_cast<int>(oneLineText(text.left(pos)).size());
    text = plain;
}

void keepBoxesToOneLine()
{
    constexpr const char* kInstalled = "oneLineBoxes";
    if (!qApp || qApp->property(kInstalled).toBool())
        return;
    qApp->setProperty(kInstalled, true);
    qApp->installEventFilter(new OneLineBoxes(qApp));
}

} // namespace forms
