// UpdateWorker: one worker thread of the law-data update window (the unpacking, the removal of
// the old library). The window never waits for it: the thread reaches the window only through
// post(), which stops reaching it once the window has let go, and a thread still running then
// goes to the application's handed-off threads, joined with a bound at quit.
#pragma once

#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace jurnith {

class UpdateWorker
{
public:
    // Posts go to the context's thread with it as their context.
    explicit UpdateWorker(QObject *context);
    // Lets go of a thread that still runs (see above); without the application's services (a
    // test) it is joined here.
    ~UpdateWorker();
    UpdateWorker(const UpdateWorker &) = delete;
    UpdateWorker &operator=(const UpdateWorker &) = delete;

    // Queues fn to the context's thread; false (and nothing queued) once the window has let go.
    // Never waits for the context's thread.
    using Post = std::function<bool(std::function<void()> fn)>;
    // Starts body on a new thread. An earlier thread must have posted its last result: it is at
    // its very end then, and joining it does not wait.
    void start(std::function<void(const Post &post)> body);

private:
    struct Shared;
    void joinIfEnded();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace jurnith
