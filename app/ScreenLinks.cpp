/*
 * Fills the context's openers for the installations screen and the SMS and mail pages. Each lambda
 * keeps a reference to ctx, so the context must outlive every call.
 */
#include "app/ScreenLinks.h"

#include "ui/AppContext.h"
#include "definitions/FrmTesisat.h"
#include "mail/MailPage.h"
#include "sms/SmsPage.h"

#include <memory>

void linkScreens(AppContext &ctx)
{
    ctx.openInstallations = [&ctx](QWidget *parent, std::function<void()> closed) {
        auto screen = std::make_unique<TFrmTesisat>(ctx, parent);
        screen->closed = std::move(closed);
        ctx.showModal(screen.get());
    };
    ctx.newSmsPage = [&ctx]() -> QWidget * { return new SmsPage(ctx); };
    ctx.newMailPage = [&ctx]() -> QWidget * { return new MailPage(ctx); };
}
