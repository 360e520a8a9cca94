#pragma once

#include "ui/Ui.h"
#include "db/DbError.h"

#include <exception>

// Runs one event handler. An error the handler does not handle itself (a failed
// statement, a network failure) stops it and is shown; the program goes on. Any
// transaction the handler had open rolls back as the error unwinds it.
template <typename F>
bool runHandler(Ui &ui, F &&handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const DbError &e) {
        ui.showError(e.text());
    } catch (const std::exception &e) {
        ui.showError(QString::fromUtf8(e.what()));
    } catch (...) {
        ui.showError(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
    return false;
}
