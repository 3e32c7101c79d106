#include "app/base/Sheet.h"

#include "platform/Program.h"

#include <QPointer>
#include <QTimer>

namespace orvane {

namespace {

bool refusesSheets = false;

/// Every sheet between its beginning and its end, oldest first.
QList<QPointer<Sheet>>& liveSheets()
{
    static QList<QPointer<Sheet>> sheets;
    sheets.removeAll(nullptr);
    return sheets;
}

Sheet* firstSheetOf(const QWidget* window)
{
    for (Sheet* sheet : liveSheets()) {
        if (sheet->parentWidget() == window)
            return sheet;
    }
    return nullptr;
}

} // namespace

Sheet::Sheet()
{
    setWindowTitle(program::displayName());
}

void Sheet::beginSheet(QWidget* view, EndHandler onEnd)
{
    m_onEnd = std::move(onEnd);
    m_stage = Stage::waiting;
    setParent(view ? view->window() : nullptr, Qt::Dialog);
    setWindowModality(view ? Qt::WindowModal : Qt::ApplicationModal);
    liveSheets().append(this);
    if (refusesSheets)
        return QTimer::singleShot(0, this, [this] { endSheet(cancelCode()); });
    showNextSheetOf(parentWidget());
}

void Sheet::endSheet(int code)
{
    if (std::exchange(m_stage, Stage::ended) == Stage::ended)
        return;
    while (Sheet* child = firstSheetOf(this))
        child->endSheet(child->cancelCode());

    liveSheets().removeAll(this);
    done(code);
    deleteLater();

    const QWidget* window = parentWidget();
    if (m_onEnd)
        std::exchange(m_onEnd, nullptr)(code);
    showNextSheetOf(window);
}

void Sheet::endAllSheets()
{
    // Newest first, so that no waiting sheet flashes up on the way.
    while (!liveSheets().isEmpty()) {
        Sheet* sheet = liveSheets().last();
        sheet->endSheet(sheet->cancelCode());
    }
}

void Sheet::setRefusesSheets(bool refuses)
{
    refusesSheets = refuses;
}

void Sheet::showNextSheetOf(const QWidget* window)
{
    Sheet* next = firstSheetOf(window);
    if (refusesSheets || !next || next->m_stage != Stage::waiting)
        return;
    next->m_stage = Stage::shown;
    next->show();
}

} // namespace orvane
