// The utility object of ZTMaker and ZTBrowser: one per program, owned by the main window.
// It holds the document's settings list (RecList) and owns the progress bar (FBar) and the
// picture routines (FGraph); every routine that uses none of these is a class-level routine
// of one of its topic bases and works without an instance (TUMain::SplitDir (...)).
#pragma once
#include "common/UMain_Graph.h"
#include "common/UMain_ProgressDraw.h"
#include "common/UMain_Routines.h"
#include "common/UMain_Settings.h"

#include <memory>

class TUMain : public TUSettings,
               public TUScrambler,
               public TUMessages,
               public TUFiles,
               public TUStrings,
               public TUShell,
               public TULists,
               public TUTime {
public:
    // Creates RecList (empty), then FBar, then FGraph.
    TUMain();
    // Frees RecList, then FBar, then FGraph.
    ~TUMain();
    TUMain(const TUMain&) = delete;
    TUMain& operator=(const TUMain&) = delete;

    std::unique_ptr<TProgressDraw> FBar;
    std::unique_ptr<TGraph> FGraph;
};
