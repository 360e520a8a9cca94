#pragma once

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

// A test that crashes leaves no stand-in behind: its end closes the stand-in's standard input.
inline void quitWhenInputCloses(QCoreApplication &app)
{
    auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input->setEnabled(false);
            QCoreApplication::quit();
        }
    });
}
