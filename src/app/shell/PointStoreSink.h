#pragma once
// The point store's side of the acceptance engine's sink: the store routines the engine calls,
// forwarded to the main window's PointStore with the two-axis detector's counts of the moment,
// which the reading session holds.
// The main window's sink derives from this and adds the indicators, run ends and motor routines.
#include "evaluation/PointStore.h"
#include "instrument/PointAcceptance.h"
#include "instrument/ReadingSession.h"

class PointStoreAcceptanceSink : public instrument::AcceptanceSink {
public:
    PointStoreAcceptanceSink(evaluation::PointStore& store, const instrument::ReadingSession& session)
        : store_(store), session_(session) {}

    void StorePositioningPoint(int i, int cycle, double v, bool forward) override {
        store_.StorePositioningPoint(i, cycle, v, forward, detector());
    }
    void FillPositioningGrid(int i, int cycle, double v, bool forward) override {
        store_.FillPositioningGrid(i, cycle, v, forward);
    }
    void StoreStraightnessPoint(double v) override { store_.StoreStraightnessPoint(v, detector()); }
    void AddAngularPoint(int i) override { store_.AddAngularPoint(i); }

protected:
    evaluation::DetectorCounts detector() const { return {session_.DetectorX.load(), session_.DetectorY.load()}; }

    evaluation::PointStore& store_;
    const instrument::ReadingSession& session_;
};
