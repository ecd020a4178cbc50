// The window's progress bar as a searching pane drives it; the document window implements it
// beside PaneHost, and a pane finds it on its host.
#pragma once

namespace jurnith {

class PaneProgress
{
public:
    // Shows the bar from 0 to 100 at 0, or (not determinate) as a busy indicator.
    virtual void showProgress(bool determinate) = 0;
    virtual void setProgressValue(double value) = 0;
    virtual void hideProgress() = 0;

protected:
    ~PaneProgress() = default;
};

} // namespace jurnith
