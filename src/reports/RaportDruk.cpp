/*
 * Builds the chart-printing report and puts any report's texts into the current language. The
 * constructor lays out three bands: a page header with the print date, a title band for
 * measurement and customer data, and a detail band holding the report's own chart.
 * PrepareChartReport copies a screen chart into that chart, makes its background and title white,
 * records the screen size and fills the header labels. The chart's print event then rescales the
 * copy whenever the printed size differs from the last one, except in mode 3. TranslateReport
 * reads the section named after the report and sets label captions, system data texts and series
 * titles.
 */
#include "reports/RaportDruk.h"

#include <QHash>

#include "foundations/FR_Utils.h"
#include "foundations/IniFile.h"
#include "platform/widgets/Chart.h"

namespace reports {

// Series are paired by index up to the smaller of the two series counts. Only line series get
// their pointer visibility copied; any other pair is skipped.
void CopyChartToReportChart(const platform::TChart& chart, platform::TChart& reportChart) {
    reportChart.RemoveAllSeries();
    reportChart.Assign(chart);
    for (int i = 0; i < chart.SeriesCount() && i < reportChart.SeriesCount(); ++i) {
        const auto* src = qobject_cast<const platform::TLineSeries*>(chart.Series(i));
        auto* copy = qobject_cast<platform::TLineSeries*>(reportChart.Series(i));
        if (src && copy) copy->Pointer().visible = src->Pointer().visible;
    }
}

void ScaleChartForPrint(platform::TChart& reportChart, double f) { reportChart.ScaleForPrint(f); }

// A chart that is hidden and has never been resized gives an empty size. The print event then does
// no scaling, because it needs a last width above zero.
QSizeF ScreenSizeOf(const platform::TChart& chart) {
    if (!chart.isVisible() && !chart.testAttribute(Qt::WA_Resized)) return QSizeF();
    return QSizeF(chart.size());
}

void TranslateReport(Report& report) {
    if (!LanguageFileOpen()) LoadLanguageFile();
    foundations::IniFile ini;
    const QString path = CurrentLanguageFilePath();
    // The report stays as it is when there is no language file path, the file fails to load, or
    // the file has no section for report.name.
    if (path.isEmpty() || !ini.load(path) || !ini.hasSection(report.name)) return;
    const QString& section = report.name;
    // The current title stays when the section has no Caption key.
    report.title = ini.value(section, QStringLiteral("Caption"), report.title);

    // Component names compare without regard to case, like the forms'.
    QHash<QString, BandItem*> items;
    std::function<void(Band&)> collect = [&](Band& b) {
        for (BandItem& it : b.items)
            if (!it.name.isEmpty() && !items.contains(it.name.toUpper())) items.insert(it.name.toUpper(), &it);
        for (Band& c : b.children) collect(c);
    };
    for (Band& b : report.bands) collect(b);
    // Series of every chart item, keyed by upper-cased object name; the first of a name wins.
    QHash<QString, platform::TChartSeries*> series;
    for (BandItem* it : items)
        if (it->kind == ItemKind::Chart && it->chart && it->chart->chart)
            for (int i = 0; i < it->chart->chart->SeriesCount(); ++i) {
                platform::TChartSeries* s = it->chart->chart->Series(i);
                if (!series.contains(s->objectName().toUpper())) series.insert(s->objectName().toUpper(), s);
            }

    // Keys take the form component.property and split at the first dot. For example,
    // "QRLabelOs.Caption" gives component QRLABELOS and property CAPTION. A report item takes
    // precedence over a chart series of the same name.
    for (const QString& key : ini.keys(section)) {
        const QString upper = key.toUpper();
        if (upper == u"CAPTION") continue;
        const int dot = upper.indexOf(u'.');
        if (dot < 0) continue;
        const QString comp = upper.left(dot), prop = upper.mid(dot + 1);
        if (BandItem* it = items.value(comp)) {
            // Only a label's Caption and a system data field's Text are translated; other pairs
            // are ignored.
            if ((it->kind == ItemKind::Label && prop == u"CAPTION") || (it->kind == ItemKind::SysData && prop == u"TEXT"))
                it->text = ini.value(section, key, it->text);
        } else if (platform::TChartSeries* s = series.value(comp)) {
            if (prop == u"TITLE") s->SetTitle(ini.value(section, key, s->Title()));
        }
    }
}

namespace {
const ReportFont kText{10};
const ReportFont kBold{10, true};
}  // namespace

// The mode is kept only for the chart's print event. The title set here is replaced by
// PrepareChartReport.
TRaportDrukowanieWykresow::TRaportDrukowanieWykresow(int measurementMode, const QString& customerName,
                                                     const QString& customerTown, const QString& printDate)
    : QRChart1(std::make_shared<ReportChart>()), mode_(measurementMode) {
    name = QStringLiteral("RaportDrukowanieWykresow");
    title = QStringLiteral("Vkm-30 ");
    firstPageHeader = true;
    lastPageFooter = true;
    dateText = printDate;

    Band& b1 = AddBand(BandKind::PageHeader, QStringLiteral("QRBand1"), 32);
    b1.frame.bottom = true;
    b1.Label(QStringLiteral("QRLabel1"), QStringLiteral("Brantova Vkm-30"), 0, 4, 300, 22, Qt::AlignLeft, {12, true});
    // This item is turned into a date field, so its text "Wydrukowano:" leads the print date when
    // FillSysData fills it.
    BandItem& printed = b1.Label(QStringLiteral("QRSysData1"), QStringLiteral("Wydrukowano:"), 380, 4, 338, 22,
                                 Qt::AlignRight, kText);
    printed.kind = ItemKind::SysData;
    printed.sysData = SysDataKind::Date;

    // The header's labels are named so that the language file's section of the report
    // translates them.
    Band& b2 = AddBand(BandKind::Title, QStringLiteral("QRBand2"), 96);
    b2.Label(QStringLiteral("QRLabelDataPom"), QStringLiteral("Data pomiaru:"), 0, 8, 110, 20, Qt::AlignLeft, kText);
    b2.Label(QStringLiteral("QRDataPom"), QString(), 115, 8, 240, 20, Qt::AlignLeft, kText);
    b2.Label(QStringLiteral("QRLabelMaszyna"), QStringLiteral("Maszyna:"), 0, 30, 110, 20, Qt::AlignLeft, kText);
    b2.Label(QStringLiteral("QRMaszyna"), QString(), 115, 30, 240, 20, Qt::AlignLeft, kBold);
    b2.Label(QStringLiteral("QRLabelOs"), QStringLiteral("Oś:"), 0, 52, 110, 20, Qt::AlignLeft, kText);
    b2.Label(QStringLiteral("QROs"), QString(), 115, 52, 240, 20, Qt::AlignLeft, kBold);
    b2.Label(QStringLiteral("QRLabelNrSer"), QStringLiteral("Nr seryjny:"), 0, 74, 110, 20, Qt::AlignLeft, kText);
    b2.Label(QStringLiteral("QRNrSer"), QString(), 115, 74, 240, 20, Qt::AlignLeft, kText);
    b2.Label(QStringLiteral("QRLabelKlient1"), customerName, 380, 8, 338, 20, Qt::AlignRight, {11, true});
    b2.Label(QStringLiteral("QRLabelKlient2"), customerTown, 380, 30, 338, 20, Qt::AlignRight, {11, true});

    // The report has no needData, so this detail band prints once.
    Band& d = AddBand(BandKind::Detail, QStringLiteral("DetailBand1"), 820);
    d.Label(QStringLiteral("QRLuzZwrotny"), QString(), 0, 6, kBandWidth, 22, Qt::AlignHCenter, {11, true});
    BandItem chartItem;
    chartItem.kind = ItemKind::Chart;
    chartItem.name = QStringLiteral("QRChart1");
    chartItem.rect = QRectF(0, 34, kBandWidth, 700);
    // The item shares QRChart1, so what PrepareChartReport copies into it is what the page paints.
    chartItem.chart = QRChart1;
    d.Add(chartItem);
    d.Label(QStringLiteral("QRLabelOperator"), QStringLiteral("Pomiar wykonał:"), 0, 750, 120, 20, Qt::AlignLeft, kText);
    d.Label(QStringLiteral("QROperator"), QString(), 125, 750, 300, 20, Qt::AlignLeft, kBold);
    d.Label(QStringLiteral("QRLabelFirma"), QStringLiteral("Firma:"), 0, 774, 120, 20, Qt::AlignLeft, kText);
    d.Label(QStringLiteral("QRFirma"), QString(), 125, 774, 300, 20, Qt::AlignLeft, kBold);

    // Runs before each painting of the chart, which lets the copy be rescaled for the printed
    // rectangle.
    QRChart1->onPrint = [this](ReportChart& c, const QRectF& r) { QRWykresPrint(c, r); };
    // Runs after every band is built, so the language file can reach each named item.
    TranslateReport(*this);
}

void TRaportDrukowanieWykresow::PrepareChartReport(const platform::TChart& chart, const QString& chartTitle,
                                                   const TMeasurementHeader& header) {
    // FindItem's result is dereferenced without a check; each name here must match a label made in
    // the constructor.
    FindItem(QStringLiteral("QRLuzZwrotny"))->text = chartTitle;
    CopyChartToReportChart(chart, *QRChart1->chart);
    QRChart1->chart->SetColor(Qt::white);
    QRChart1->chart->Title().color = Qt::white;
    // The first print compares the printed rectangle with this screen size, so it has to be set
    // after the copy.
    QRChart1->lastSize = ScreenSizeOf(chart);
    FillChartReportHeader(header);
    // The preview's title becomes the first line of the chart's title, or stays empty when that
    // title has no lines.
    title = chart.Title().text.isEmpty() ? QString() : chart.Title().text.first();
}

void TRaportDrukowanieWykresow::FillChartReportHeader(const TMeasurementHeader& header) {
    auto set = [this](const char* n, const QString& t) { FindItem(QString::fromLatin1(n))->text = t; };
    set("QRMaszyna", header.MachineType);
    set("QRDataPom", header.Date);
    set("QROs", header.Axis);
    set("QROperator", header.Operator);
    set("QRFirma", header.Company);
    set("QRNrSer", header.SerialNumber);
}

void TRaportDrukowanieWykresow::QRWykresPrint(ReportChart& c, const QRectF& r) {
    // The flatness map's 3-D chart prints at its screen sizes.
    if (mode_ == 3) return;
    // Scales by the width ratio; for example, 900 wide on screen printed 718 wide gives 718 / 900
    // ≈ 0.80. lastSize then holds the printed size, so painting the same rectangle again (preview,
    // then print) does not scale twice. An empty screen size skips this step but still records the
    // printed size.
    if (c.lastSize.width() > 0 && c.lastSize != r.size()) ScaleChartForPrint(*c.chart, r.width() / c.lastSize.width());
    c.lastSize = r.size();
}

}  // namespace reports
