#pragma once

#include "ui/AppContext.h"
#include "app/ScreenLinks.h"
#include "app/SignInStore.h"
#include "db/Database.h"
#include "support/Fixture.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"

#include <QComboBox>

// A signed-in manager of a fresh building: signed in by the server's own sign-in, the
// screens' connection open as the manager's own identity (which sees only that building),
// the session records filled by the sign-in's own lookup, a recording Ui and the context a
// screen is given. The fixture works on the privileged connection beside it.
struct ScreenHarness {
    explicit ScreenHarness(TestDatabase &t) : t(t), f(t.handle()), own(nextName()), ctx(own, ui, session)
    {
        ctx.config.db = t.settings();
        linkScreens(ctx);
    }

    int signIn(int buildingId)
    {
        static int users = 0;
        const QString email = QStringLiteral("yonetici%1@ornek.com").arg(++users);
        const int userId = f.user(buildingId, email, QStringLiteral("gizli"));
        ctx.identity = t.signIn(own, email, QStringLiteral("gizli"));
        const auto found = SignInStore::findUser(own.handle(), userId);
        if (!found)
            qFatal("the sign-in lookup found no user");
        session.girisBilgileri = found->user;
        session.pelkoranBilgi = found->building;
        return buildingId;
    }

    static QString nextName()
    {
        static int made = 0;
        return QStringLiteral("screen_harness_%1").arg(++made);
    }

    TestDatabase &t;
    Fixture f;
    Database own;
    RecordingUi ui;
    Session session;
    AppContext ctx;
};

// Chooses an entry of a list box as a click in its list does.
inline void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    if (index < 0)
        qFatal("%s has no entry %s", qPrintable(box->objectName()), qPrintable(text));
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}
