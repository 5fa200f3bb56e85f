/*
 * Creates the owned progress bar and picture routines, and frees them after RecList.
 */
#include "common/UMain.h"

TUMain::TUMain() : FBar(std::make_unique<TProgressDraw>()), FGraph(std::make_unique<TGraph>()) {}

TUMain::~TUMain()
{
    RecList.Clear();
    FBar.reset();
    FGraph.reset();
}
