#pragma once

#include "ui/AppContext.h"
#include "app/SignInStore.h"
#include "support/Fixture.h"
#include "support/RecordingUi.h"
#include "support/TestDatabase.h"

#include <QComboBox>

// A signed-in manager of a fresh building: the session records filled by the sign-in's own
// lookup, a recording Ui and the context a screen is given.
struct ScreenHarness {
    explicit ScreenHarness(TestDatabase &t) : f(t.handle()), ctx(t.db(), ui, session) {}

    int signIn(int buildingId)
    {
        static int users = 0;
        const QString email = QStringLiteral("yonetici%1@ornek.com").arg(++users);
        f.user(buildingId, email, QStringLiteral("gizli"));
        const auto found = SignInStore::findUser(f.handle(), email, SignInStore::passwordDigest(QStringLiteral("gizli")));
        if (!found)
            qFatal("the sign-in lookup found no user");
        session.girisBilgileri = found->user;
        session.pelkoranBilgi = found->building;
        return buildingId;
    }

    Fixture f;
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
