/*
 * Builds the "Parametry" window from a fixed table of check boxes, each tied to one chart series
 * or to a pair of band lines. The constructor walks the table to create the group boxes and check
 * boxes, and keeps them in `boxes_` in table order. ReadChart and ApplyToChart rely on that order,
 * matching box i to table row i. SetChecks runs the whole cycle: it ticks the boxes from the
 * chart, shows the window modally, and writes the boxes back only on OK.
 */
#include "app/dialogs/CoRysowac.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "app/dialogs/DialogParts.h"
#include "platform/widgets/Chart.h"

const std::vector<CharacteristicCheck>& CharacteristicChecks() {
    // The table is built once on first use, and the same vector is returned to every caller; rows
    // of the same group must be adjacent.
    static const std::vector<CharacteristicCheck> checks{
        {"CBXa", "Średnia", "W przód", "SredniaWPrzod", ""},
        {"CBXr", "Średnia", "W tył", "SredniaWTyl", ""},
        {"CBXar", "Średnia", "Dwukierunkowa", "SredniaDwukier", ""},
        {"CBSga", "Srednia +/- 3 sigma", "W przód", "SredniaPp3Sigma", "SredniaPm3Sigma"},
        {"CBSgr", "Srednia +/- 3 sigma", "W tył", "SredniaTp3Sigma", "SredniaTm3Sigma"},
        {"CBSgar", "Srednia +/- 3 sigma", "Dwukierunkowa", "SredniaDp3Sigma", "SredniaDm3Sigma"},
        {"CBPomiaryWPrzod", "Pomiary", "W przód", "PomiaryWPrzod", ""},
        {"CBPomiaryWTyl", "Pomiary", "W tył", "PomiaryWTyl", ""},
        {"CBLuzZwrotny", "Pomiary", "Luz zwrotny", "LuzZwrotny", ""},
        {"cbSredniaVDI", "VDI 3441", "Średnia", "SredniaVDI", ""},
        {"cbXpmA", "VDI 3441", "X+/-A", "SredniaVDIpA", "SredniaVDImA"},
        {"cbXpmU", "VDI 3441", "X+/-U", "SredniaVDIpU", "SredniaVDImU"},
    };
    return checks;
}

bool CharacteristicShown(const platform::TChart& chart, const CharacteristicCheck& check) {
    // Only the first series decides the tick; a pair's second line is not consulted, so a pair
    // with mixed states reads as its first line.
    const platform::TChartSeries* s = chart.SeriesByName(QString::fromLatin1(check.series));
    return s && s->Active();
}

void ShowCharacteristic(platform::TChart& chart, const CharacteristicCheck& check, bool on) {
    for (const char* name : {check.series, check.paired}) {
        // An empty `paired` string is skipped here, so single-series rows switch only one series.
        if (!*name) continue;
        if (platform::TChartSeries* s = chart.SeriesByName(QString::fromLatin1(name))) s->SetActive(on);
    }
}

TFCoRysowac::TFCoRysowac(QWidget* parent) : TSSForm(parent) {
    setObjectName("FCoRysowac");
    setWindowTitle(QStringLiteral("Parametry"));
    setProperty("HelpContext", HelpContext);

    auto* main = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    // Pointers to the member fields are filled in table order. The twelve box slots and four group
    // slots must match the rows and distinct groups of CharacteristicChecks(), or the writes below
    // run past these arrays.
    QGroupBox** groupFields[] = {&GroupBox1, &GroupBox2, &GroupBox3, &GroupBox4};
    QCheckBox** boxFields[] = {&CBXa,           &CBXr,          &CBXar,        &CBSga,  &CBSgr,  &CBSgar,
                               &CBPomiaryWPrzod, &CBPomiaryWTyl, &CBLuzZwrotny, &cbSredniaVDI, &cbXpmA, &cbXpmU};
    int g = -1;
    const char* lastGroup = "";
    QVBoxLayout* inGroup = nullptr;
    int i = 0;
    for (const CharacteristicCheck& c : CharacteristicChecks()) {
        // A new group box starts each time the group text changes. With the current table this
        // gives g = 0..3 for the four groups.
        if (std::strcmp(c.group, lastGroup) != 0) {
            lastGroup = c.group;
            ++g;
            QGroupBox* box = new QGroupBox(QString::fromUtf8(c.group), this);
            box->setObjectName(QStringLiteral("GroupBox%1").arg(g + 1));
            *groupFields[g] = box;
            inGroup = new QVBoxLayout(box);
            // Two groups per row: g = 0 → (0,0), 1 → (0,1), 2 → (1,0), 3 → (1,1).
            groups->addWidget(box, g / 2, g % 2);
        }
        auto* cb = new QCheckBox(QString::fromUtf8(c.caption), *groupFields[g]);
        cb->setObjectName(QString::fromLatin1(c.box));
        inGroup->addWidget(cb);
        *boxFields[i++] = cb;
        // `boxes_[i]` is the box of table row i, which ReadChart and ApplyToChart index by.
        boxes_.push_back(cb);
    }
    // A stretch under each group keeps its boxes at the top when the groups in a row differ in
    // height.
    for (QGroupBox* box : {GroupBox1, GroupBox2, GroupBox3, GroupBox4})
        static_cast<QVBoxLayout*>(box->layout())->addStretch();
    main->addLayout(groups);

    auto* all = new QHBoxLayout;
    Button1 = NamedButton(this, "Button1", QString::fromUtf8("&Włącz wszystkie"));
    Button2 = NamedButton(this, "Button2", QString::fromUtf8("W&yłącz wszystkie"));
    all->addWidget(Button1);
    all->addWidget(Button2);
    all->addStretch();
    main->addLayout(all);

    BitBtn1 = NamedButton(this, "BitBtn1", QStringLiteral("&Ok"));
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, "BitBtn2", QStringLiteral("Anuluj"));
    ButtonPomoc = NamedButton(this, "ButtonPomoc", QStringLiteral("&Pomoc"));
    main->addLayout(ButtonRow({BitBtn1, BitBtn2, ButtonPomoc}));

    // Both buttons share one handler, which tells them apart by the button passed in.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button1Click(Button2); });
    connect(ButtonPomoc, &QPushButton::clicked, this, &TFCoRysowac::ButtonPomocClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FinishCreate();
}

// Linear search by object name, which is the table's `box` field.
QCheckBox* TFCoRysowac::Box(const char* name) const {
    for (QCheckBox* cb : boxes_)
        if (cb->objectName() == QLatin1String(name)) return cb;
    return nullptr;
}

void TFCoRysowac::ReadChart(const platform::TChart& chart) {
    const auto& checks = CharacteristicChecks();
    for (size_t i = 0; i < checks.size(); ++i) boxes_[i]->setChecked(CharacteristicShown(chart, checks[i]));
}

void TFCoRysowac::ApplyToChart(platform::TChart& chart) const {
    const auto& checks = CharacteristicChecks();
    for (size_t i = 0; i < checks.size(); ++i) ShowCharacteristic(chart, checks[i], boxes_[i]->isChecked());
}

void TFCoRysowac::Button1Click(QObject* Sender) {
    // Every check box child of the window is set, which here is the twelve characteristic boxes:
    // ticked for Button1, cleared for Button2.
    for (QCheckBox* cb : findChildren<QCheckBox*>()) cb->setChecked(Sender == Button1);
}

void TFCoRysowac::ButtonPomocClick() { ShowHelpContext(HelpContext); }

bool TFCoRysowac::SetChecks(platform::TChart& chart, QWidget* parent) {
    // The dialog lives on the stack for the modal run only. The chart is read before exec and
    // written only after Accepted, so Cancel or closing leaves every series as it was.
    TFCoRysowac dlg(parent);
    dlg.ReadChart(chart);
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.ApplyToChart(chart);
    return true;
}
