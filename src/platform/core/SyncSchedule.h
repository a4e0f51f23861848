#pragma once
// One copy of the data folder at a time: a change made while a copy runs asks for one more after
// it, however many changes came meanwhile, so the last change always reaches the copy.
namespace tv {

class SyncSchedule {
public:
    // A change was made. True when a copy should start now.
    bool request();
    // The running copy ended. True when another should start at once (a change came meanwhile).
    bool finished(bool ok);

    bool running() const { return running_; }
    bool pending() const { return pending_; }
    // Copies that failed in a row; a success clears it.
    int failures() const { return failures_; }

private:
    bool running_ = false;
    bool pending_ = false;
    int failures_ = 0;
};

}  // namespace tv
