// Ends the whole test program when a case runs past its time, so that a hang fails at once and
// says where, instead of holding the run until ctest gives up on it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace kurpalotti::testing {

class Watchdog {
public:
    // `hang` says what a case that runs out of time has got stuck in, when the test knows.
    explicit Watchdog(int seconds, std::string hang = {})
        : name_(CurrentTest()), hang_(std::move(hang)) {
        thread_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                std::fprintf(stderr, "\nwatchdog: %s still running after %d s, giving up\n",
                             name_.c_str(), seconds);
                if (!hang_.empty()) std::fprintf(stderr, "%s\n", hang_.c_str());
                std::fflush(nullptr);
                std::_Exit(3);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    static std::string CurrentTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return info ? std::string(info->test_suite_name()) + "." + info->name() : "a test";
    }

    std::string name_;
    std::string hang_;
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace kurpalotti::testing
