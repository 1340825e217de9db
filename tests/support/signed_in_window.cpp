// The signed-in main window of the tests.
#include "tests/support/signed_in_window.h"

#include <cstdlib>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCompleter>
#include <QTest>

#include "platform/report/preview.h"

namespace testing_support {

// Ownership of the window passes to the caller, and the window stays alive until that pointer is
// reset, even after it has been closed.
std::unique_ptr<app::Parent> signedInWindow(const QString& databasePath, const SignIn& as)
{
    auto main = std::make_unique<app::Parent>(databasePath);
    // The returned unique_ptr is the only owner. With delete-on-close left on, a close in a test
    // would free the window, and the pointer would then delete it a second time.
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    main->PelkUser = as.user;
    main->FYID = as.fyId;
    main->FYStart = as.fyStart;
    main->FYEnd = as.fyEnd;
    main->CurrencySymbol = as.currency;
    main->BizName = as.business;
    main->UName = as.userName;
    // MDIForm_Load runs last, so the load already sees the user, the year bounds and the business
    // texts copied from `as`.
    main->MDIForm_Load();
    return main;
}

QString typeAndLeave(QComboBox* list, const QString& typed, QWidget* next)
{
    // The list takes the focus first so that the key clicks arrive as typing in a focused list.
    // Moving the focus to `next` afterwards runs whatever the list does when it loses the focus
    // before its text is read.
    list->setFocus();
    QTest::keyClicks(list, typed);
    next->setFocus();
    return list->currentText();
}

namespace {

void clickRow(QAbstractItemView* view, const QModelIndex& row)
{
    // Scrolling first keeps the row's visual rect inside the viewport; for a row out of view the
    // click would land elsewhere.
    view->scrollTo(row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
}

} // namespace

void addPickRows()
{
    QTest::addColumn<Pick>("how");
    QTest::newRow("click in the list") << Pick::Click;
    QTest::newRow("keys") << Pick::Keys;
    QTest::newRow("typed, then picked") << Pick::Typed;
}

void pickBound(QComboBox* list, qint64 bound, Pick how)
{
    // The search uses the item data as a qint64. A bound that no entry carries gives -1, and
    // nothing is picked.
    const int index = list->findData(QVariant::fromValue<qint64>(bound));
    if (index < 0)
        return;
    switch (how) {
    case Pick::Click:
        list->showPopup();
        clickRow(list->view(), list->model()->index(index, list->modelColumn()));
        break;
    case Pick::Keys: {
        list->setFocus();
        // The arrow key follows the side the target is on. For example, from entry 1 to entry 4
        // this gives three Down presses; from the entry already current it gives none.
        const Qt::Key key = index > list->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        for (int n = std::abs(index - list->currentIndex()); n > 0; --n)
            QTest::keyClick(list, key);
        break;
    }
    case Pick::Typed: {
        list->setFocus();
        // Selecting all makes the typed text replace the edit text instead of being added to it.
        list->lineEdit()->selectAll();
        // Only the first five characters of the entry's text are typed, or the whole text if it is
        // shorter.
        QTest::keyClicks(list, list->itemText(index).left(5));
        QCompleter* completer = list->completer();
        // Each offered row is mapped back through the proxy to a row of the list's model, and the
        // row that maps to `index` is clicked in the popup. If the model is not a proxy or no row
        // maps, nothing is picked.
        auto* offered = qobject_cast<QAbstractProxyModel*>(completer->completionModel());
        for (int row = 0; offered && row < offered->rowCount(); ++row) {
            const QModelIndex entry = offered->index(row, 0);
            if (offered->mapToSource(entry).row() == index) {
                clickRow(completer->popup(), entry);
                break;
            }
        }
        break;
    }
    }
}

QList<qint64> boundValues(const QComboBox* list)
{
    QList<qint64> values;
    // Each entry's data is read as qint64; an entry without data reads as 0.
    for (int i = 0; i < list->count(); ++i)
        values.push_back(list->itemData(i).value<qint64>());
    return values;
}

report::PreviewWindow* previewOver(QWidget& w)
{
    // Returns the first visible preview among all descendants of `w`. Hidden previews are skipped,
    // and null means none is visible.
    for (auto* p : w.findChildren<report::PreviewWindow*>())
        if (p->isVisible())
            return p;
    return nullptr;
}

} // namespace testing_support
