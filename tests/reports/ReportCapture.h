#pragma once

#include "reports/ReportEngine.h"
#include "reports/ReportPreview.h"
#include "support/XlsxFile.h"

#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// A report as its reader sees it: written to a PDF and read back with pdftotext, keeping
// the columns' layout, one text per page.
inline QStringList pdfPages(const ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapor.pdf"));
    QString error;
    if (!doc.writePdf(pdf, &error))
        qFatal("the PDF was not written: %s", qPrintable(error));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("pdftotext failed: %s", p.readAllStandardError().constData());
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The lines of a page that contain `text`, blanks squeezed to one.
inline QStringList linesWith(const QString &page, const QString &text)
{
    QStringList r;
    for (const QString &line : page.split(QLatin1Char('\n')))
        if (line.simplified().contains(text))
            r << line.simplified();
    return r;
}

// The lines that begin with a date (a statement's or a list's rows), blanks squeezed.
inline QStringList datedRows(const QString &text)
{
    static const QRegularExpression dated(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} "));
    QStringList r;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (dated.match(line.simplified()).hasMatch())
            r << line.simplified();
    return r;
}

// Amounts ("1.234,56") in a line of text.
inline QStringList amountsIn(const QString &line)
{
    static const QRegularExpression amount(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}"));
    QStringList r;
    for (auto it = amount.globalMatch(line); it.hasNext();)
        r << it.next().captured();
    return r;
}

// The report saved through the preview's "Excel olarak kaydet..." and read back.
inline XlsxFile savedSheet(ReportPreview *preview)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rapor.xlsx"));
    preview->askXlsxPath = [path] { return path; };
    auto *button = preview->findChild<QToolButton *>(QStringLiteral("BtnExcel"));
    if (!button || !button->isEnabled())
        qFatal("the preview offers no Excel file");
    button->click();
    if (!QFileInfo::exists(path))
        qFatal("the preview saved no Excel file");
    // For a look in a spreadsheet program, beside the PDFs.
    const QString keep = qEnvironmentVariable("PELKORAN_TEST_REPORT_DIR");
    if (!keep.isEmpty())
        QFile::copy(path, QStringLiteral("%1/%2-%3.xlsx").arg(keep, QTest::currentTestFunction(), preview->document().title));
    return XlsxFile::read(path);
}

// What the report screen showed: the previews it opened, as layout name, page texts and
// the workbook it saves.
struct ShownReports {
    struct Shown {
        QString layout;
        QStringList pages;
        XlsxFile sheet;
    };
    QList<Shown> shown;

    std::function<void(QDialog *)> hook()
    {
        return [this](QDialog *d) {
            auto *preview = qobject_cast<ReportPreview *>(d);
            if (!preview)
                qFatal("the screen opened something other than a report preview");
            shown.append(Shown{preview->document().title, pdfPages(preview->document()), savedSheet(preview)});
            // For a look at the pages: PELKORAN_TEST_REPORT_DIR keeps every report as a PDF.
            const QString keep = qEnvironmentVariable("PELKORAN_TEST_REPORT_DIR");
            if (!keep.isEmpty())
                preview->document().writePdf(QStringLiteral("%1/%2-%3.pdf").arg(keep, QTest::currentTestFunction()).arg(shown.size()));
        };
    }
    const Shown &last() const
    {
        if (shown.isEmpty())
            qFatal("no report was shown");
        return shown.last();
    }
    QString all() const { return last().pages.join(QLatin1Char('\f')); }
};
