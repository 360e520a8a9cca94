#pragma once

#include <QString>

class QWidget;

// Types text into a widget key by key. QTest::keyClicks stops the program on letters
// outside ASCII, so Turkish text goes through here.
void typeText(QWidget *widget, const QString &text);
