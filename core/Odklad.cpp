/*
 * Runs freeing tasks one at a time on a single background thread that the first Pridej starts,
 * through the one static tOdklad. Tasks wait in a mutex-guarded deque while the worker sleeps on
 * the condition variable. At program end the destructor sets fKonec and joins, and the worker
 * first drains whatever is still queued.
 */
#include "core/Odklad.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

class tOdklad {
public:
    ~tOdklad() {
        {
            std::lock_guard<std::mutex> zamceno(fZamek);
            fKonec = true;
        }
        fPodminka.notify_one();
        if (fVlakno.joinable())
            fVlakno.join();
    }

    void Pridej(std::function<void()>&& aUvolni) {
        {
            std::lock_guard<std::mutex> zamceno(fZamek);
            // A failed start is tried again on the next call.
            if (!fVlakno.joinable()) {
                try {
                    fVlakno = std::thread([this] { Pracuj(); });
                } catch (const std::system_error&) {
                }
            }
            if (fVlakno.joinable()) {
                fFronta.push_back(std::move(aUvolni));
                // A moved-from std::function has unspecified contents; clearing it tells the check
                // below that the task was queued.
                aUvolni = nullptr;
            }
        }
        if (aUvolni)
            aUvolni(); // no thread to be had
        else
            fPodminka.notify_one();
    }

private:
    void Pracuj() {
        std::unique_lock<std::mutex> zamceno(fZamek);
        for (;;) {
            fPodminka.wait(zamceno, [this] { return fKonec || !fFronta.empty(); });
            if (fFronta.empty())
                return; // the end, and nothing left
            std::function<void()> uvolni = std::move(fFronta.front());
            fFronta.pop_front();
            // Unlocked so Pridej can queue more while a task runs.
            zamceno.unlock();
            uvolni();
            uvolni = nullptr; // what it holds goes here too
            zamceno.lock();
        }
    }

    std::mutex fZamek;
    std::condition_variable fPodminka;
    std::deque<std::function<void()>> fFronta;
    bool fKonec = false;
    std::thread fVlakno;
};

tOdklad& Odklad() {
    static tOdklad odklad;
    return odklad;
}

} // namespace

void UvolniStranou(std::function<void()> aUvolni) {
    if (aUvolni)
        Odklad().Pridej(std::move(aUvolni));
}
