// The application, its one window and the timers that drive the game: everything runs on the
// one thread of the message loop. Between ticks the loop hands out the window's key-down
// events and fires due timers; the tick timer calls its process event 33 times a second.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace plat {

class TForm;
class TApplication;

struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The fixed-rate tick. One OnProcess per tick while MayProcess is set; a late loop does not
// catch up with a burst of ticks, it starts the rhythm again.
class TPowerTimer {
public:
    TPowerTimer() = default;
    explicit TPowerTimer(TForm* owner); // registers with the owner's loop
    TPowerTimer(const TPowerTimer&) = delete;
    TPowerTimer& operator=(const TPowerTimer&) = delete;

    int FPS = 33;
    bool MayProcess = false;
    bool MayRender = false;   // kept for the settings; no render event exists
    bool MayRealTime = false; // likewise
    std::function<void()> OnProcess;

private:
    friend class TApplication;
    std::uint64_t base_ = 0;  // counter at which the current rhythm started
    std::uint64_t ticks_ = 0; // ticks since base_
    int activeFps_ = 0;       // the rate the rhythm was started with
    bool started_ = false;
};

// A timer of the loop: OnTimer every Interval milliseconds while Enabled, between ticks.
// Switching it on (or changing the interval) starts the interval from that moment.
class TTimer {
public:
    TTimer() = default;
    explicit TTimer(TForm* owner); // registers with the owner's loop
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled = true;
    int Interval = 1000; // ms; 0 or less never fires
    std::function<void()> OnTimer;

private:
    friend class TApplication;
    bool armed_ = false;
    int armedInterval_ = 0;
    std::uint64_t due_ = 0;
};

class TForm {
public:
    TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    virtual ~TForm(); // a form that goes away stops being the main form

    std::string Caption;
    TColor Color = 0;
    bool Borderless = true;
    int ClientWidth = 800;
    int ClientHeight = 600;

    std::function<void()> OnCreate;
    std::function<void()> OnDestroy;
    // Every key-down of the window, auto-repeat included, with Windows virtual-key codes
    // (Esc 27, Space 32, F1 112, letters 'A'.., digits '0'..).
    std::function<void(int virtualKey, TShiftState shift)> OnKeyDown;

    // Ends the program once the running handler has returned.
    void Close();

    void AddTimer(TPowerTimer& timer);
    void AddTimer(TTimer& timer);

private:
    friend class TApplication;
    TApplication* app_ = nullptr;
    std::vector<TPowerTimer*> powerTimers_;
    std::vector<TTimer*> timers_;
};

class TApplication {
public:
    std::string Title;
    // Where an exception that escapes a handler ends up; the loop goes on afterwards.
    // Empty: the message goes to stderr.
    std::function<void(const std::exception&)> OnException;

    void Initialize();
    // Makes the form the main form and runs its OnCreate. Starts a fresh run, so one
    // application object can run several forms one after the other (tests).
    void CreateForm(TForm& form);
    // The message loop until terminated, then the form's OnDestroy.
    void Run();
    // A request: the running handler finishes, then the loop ends.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // True once OnDestroy has run.
    bool Finished() const { return finished_; }

    // One step of the loop by hand (tests and the headless backend): the queued window
    // events, the due timers, one tick, then the clock moves on to the next tick. Once
    // terminated, the next step runs OnDestroy instead. False when the loop has ended.
    bool ProcessTick();
    int RunTicks(int count);            // steps actually run
    bool RunUntilTerminated(int limit); // true when the loop ended within the limit

    void HandleException(const std::exception& e);
    TForm* MainForm() const { return form_; }

private:
    friend class TForm;
    enum class TWait { NextTick, AnyDue };
    bool Step(TWait wait);
    void Finish();
    void DispatchEvents();
    void RunDueTimers(std::uint64_t now);
    void RunDueTicks(std::uint64_t now);
    void SyncTimers(std::uint64_t now);
    std::uint64_t NextTickDue();
    std::uint64_t NextDue();
    template <class F> void Guarded(F&& handler);

    TForm* form_ = nullptr;
    bool terminated_ = false;
    bool finished_ = false;
};

extern TApplication Application;

// The start-up's modal error box with one OK button.
void ShowModalErrorBox(const std::string& caption, const std::string& text);
// Opens a web address in the user's browser, never through a shell. Only http and https
// addresses are opened; false for anything else or when nothing could open it.
bool ShellOpenUrl(const std::string& url);

} // namespace plat
