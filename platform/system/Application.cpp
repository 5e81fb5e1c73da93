#include "platform/system/Application.h"

#include "platform/backend/Backend.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace plat {

TApplication Application;

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// (count / parts) × whole without overflowing for any run length the game can reach.
std::uint64_t Share(std::uint64_t count, std::uint64_t whole, std::uint64_t parts) {
    return count / parts * whole + count % parts * whole / parts;
}

std::uint64_t MillisecondsToCounter(int ms) {
    return Share(static_cast<std::uint64_t>(std::max(ms, 0)), Backend().CounterFrequency(), 1000);
}

int ClampedFps(const TPowerTimer& timer) {
    return std::max(timer.FPS, 1);
}

bool IsUrlByte(char c) {
    return static_cast<unsigned char>(c) > 0x20 && c != 0x7F;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

TPowerTimer::TPowerTimer(TForm* owner) {
    if (owner) owner->AddTimer(*this);
}

TTimer::TTimer(TForm* owner) {
    if (owner) owner->AddTimer(*this);
}

template <class F> void TApplication::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        HandleException(std::runtime_error("unknown exception"));
    }
    SyncTimers(Backend().Counter());
}

TForm::~TForm() {
    if (app_ && app_->form_ == this) app_->form_ = nullptr;
}

void TForm::Close() {
    (app_ ? *app_ : Application).Terminate();
}

void TForm::AddTimer(TPowerTimer& timer) {
    if (std::find(powerTimers_.begin(), powerTimers_.end(), &timer) == powerTimers_.end())
        powerTimers_.push_back(&timer);
}

void TForm::AddTimer(TTimer& timer) {
    if (std::find(timers_.begin(), timers_.end(), &timer) == timers_.end()) timers_.push_back(&timer);
}

void TApplication::Initialize() {}

void TApplication::CreateForm(TForm& form) {
    form_ = &form;
    form.app_ = this;
    terminated_ = false;
    finished_ = false;
    for (TPowerTimer* timer : form.powerTimers_) timer->started_ = false;
    for (TTimer* timer : form.timers_) timer->armed_ = false;
    SyncTimers(Backend().Counter());
    if (form.OnCreate) Guarded(form.OnCreate);
}

void TApplication::Run() {
    while (Step(TWait::AnyDue)) {
    }
}

void TApplication::Terminate() {
    terminated_ = true;
}

bool TApplication::ProcessTick() {
    return Step(TWait::NextTick);
}

int TApplication::RunTicks(int count) {
    int done = 0;
    while (done < count && ProcessTick()) ++done;
    return done;
}

bool TApplication::RunUntilTerminated(int limit) {
    for (int i = 0; i <= limit && ProcessTick(); ++i) {
    }
    return finished_;
}

void TApplication::HandleException(const std::exception& e) {
    if (OnException) {
        try {
            OnException(e);
            return;
        } catch (...) {
            // A failing handler must not take the loop down; fall back to the plain report.
        }
    }
    std::cerr << (Title.empty() ? "Application" : Title) << ": " << e.what() << '\n';
}

// Handlers never run inside one another: the loop reaches the next one only after the
// previous has returned, and a terminate request stops the rest of the step.
bool TApplication::Step(TWait wait) {
    if (!form_ || finished_) return false;
    if (terminated_) {
        Finish();
        return false;
    }
    DispatchEvents();
    RunDueTimers(Backend().Counter());
    RunDueTicks(Backend().Counter());
    if (!terminated_) Backend().WaitUntil(wait == TWait::NextTick ? NextTickDue() : NextDue());
    return true;
}

void TApplication::Finish() {
    finished_ = true;
    if (form_->OnDestroy) Guarded(form_->OnDestroy);
}

void TApplication::DispatchEvents() {
    TBackendEvent event;
    while (!terminated_ && Backend().PollEvent(event)) {
        if (event.Kind == TEventKind::Quit) {
            form_->Close();
        } else if (form_->OnKeyDown) {
            const TShiftState shift{event.Shift, event.Ctrl, event.Alt};
            Guarded([&] { form_->OnKeyDown(event.VirtualKey, shift); });
        }
    }
}

void TApplication::RunDueTimers(std::uint64_t now) {
    // By index: a handler may add timers.
    for (std::size_t i = 0; i < form_->timers_.size() && !terminated_; ++i) {
        TTimer& timer = *form_->timers_[i];
        if (!timer.armed_ || now < timer.due_) continue;
        const std::uint64_t interval = MillisecondsToCounter(timer.armedInterval_);
        timer.due_ += interval;
        if (timer.due_ <= now) timer.due_ = now + interval; // a late loop fires once, not a burst
        if (timer.OnTimer) Guarded(timer.OnTimer);
    }
}

void TApplication::RunDueTicks(std::uint64_t now) {
    const std::uint64_t frequency = Backend().CounterFrequency();
    for (std::size_t i = 0; i < form_->powerTimers_.size() && !terminated_; ++i) {
        TPowerTimer& timer = *form_->powerTimers_[i];
        const int fps = ClampedFps(timer);
        if (!timer.started_ || timer.activeFps_ != fps) {
            timer.started_ = true;
            timer.activeFps_ = fps;
            timer.base_ = now;
            timer.ticks_ = 0;
        }
        const std::uint64_t due =
            timer.base_ + Share(timer.ticks_, frequency, static_cast<std::uint64_t>(fps));
        if (now < due) continue;
        // More than a period late (a long loading tick, a stalled machine): start the rhythm
        // again from now rather than running the missed ticks back to back.
        if (now - due > frequency / static_cast<std::uint64_t>(fps)) {
            timer.base_ = now;
            timer.ticks_ = 0;
        }
        ++timer.ticks_;
        if (timer.MayProcess && timer.OnProcess) Guarded(timer.OnProcess);
    }
}

void TApplication::SyncTimers(std::uint64_t now) {
    if (!form_) return;
    for (TTimer* timer : form_->timers_) {
        if (!timer->Enabled || timer->Interval <= 0) {
            timer->armed_ = false;
        } else if (!timer->armed_ || timer->armedInterval_ != timer->Interval) {
            timer->armed_ = true;
            timer->armedInterval_ = timer->Interval;
            timer->due_ = now + MillisecondsToCounter(timer->Interval);
        }
    }
}

std::uint64_t TApplication::NextTickDue() {
    const std::uint64_t frequency = Backend().CounterFrequency();
    std::uint64_t next = kNever;
    for (const TPowerTimer* timer : form_->powerTimers_) {
        const auto fps = static_cast<std::uint64_t>(timer->activeFps_);
        if (timer->started_) next = std::min(next, timer->base_ + Share(timer->ticks_, frequency, fps));
    }
    // Without a tick timer the loop still wakes at the game's rate to hand out events.
    if (next == kNever) next = Backend().Counter() + frequency / 33;
    return next;
}

std::uint64_t TApplication::NextDue() {
    std::uint64_t next = NextTickDue();
    for (const TTimer* timer : form_->timers_)
        if (timer->armed_) next = std::min(next, timer->due_);
    return next;
}

void ShowModalErrorBox(const std::string& caption, const std::string& text) {
    Backend().ShowMessageBox(caption, text);
}

bool ShellOpenUrl(const std::string& url) {
    // The address comes from a setting: anything but a plain web address could make the
    // opener start a program or read an option, so it never gets that far.
    const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
    if (!web || !std::all_of(url.begin(), url.end(), IsUrlByte)) return false;
    return Backend().OpenUrl(url);
}

} // namespace plat
