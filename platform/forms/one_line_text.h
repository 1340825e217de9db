// What a box of one line holds is the text it shows. A QLineEdit keeps a tab,
// a line break or another control character it is given and draws it as a gap
// or a space; here each becomes one plain space on its way into the box, for
// every box of the application. Boxes of several lines keep what is typed.
#pragma once

class QString;

namespace forms {

// `text` as a box of one line holds it: each control character (C0 and C1:
// tab, line feed, carriage return, vertical tab, form feed, next line U+0085
// and the rest) and each line or paragraph separator (U+2028, U+2029) becomes
// one space; a carriage return and the line feed after it, one line break,
// become one space together. Everything else stays as it is, no-break spaces
// and joiners included, so a text without such characters comes back unchanged.
QString oneLineText(const QString& text);

// Makes `text` oneLineText(text), `pos` (a cursor in it) staying after the
// same character; for a validator's input and cursor.
void toOneLine(QString& text, int& pos);

// Makes every QLineEdit of the application, whoever made it (a window, a
// grid's editor, an editable combo box), hold oneLineText of whatever it is
// given from the moment it is first laid out or used: typed, pasted, dropped,
// set by an input method or by code; a text it was given before then becomes
// its one-line text at that moment. A box keeps the validator it was given,
// behind this one; one given a validator later gets this one again in front
// of it before its next input. The boxes of spin boxes and date editors are
// left to their own validators, which take no such characters. Needs a
// QApplication; forms::Application and the window tests call it once.
void keepBoxesToOneLine();

} // namespace forms
