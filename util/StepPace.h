#pragma once
// The pace of a script of steps that the automation hooks run one a frame at
// most, an interval of game time apart.
namespace qz {

class StepPace {
public:
    // Once a frame, before due(): the game time now and whether the script is
    // free to run (what its steps act on is shown and ready). Another call
    // in the same frame keeps the frame's length.
    void frameAt(double now, bool ready);
    // The next step comes due at this game time; the script is free to run
    // from now on as far as this pace knows.
    void dueAt(double at) { dueAt_ = at; }
    double dueAt() const { return dueAt_; }
    // The next step may run now: it came due and the script is free to run.
    bool due(double now) const { return readySince_ >= 0.0 && now >= dueAt_; }
    // A step ran now. The next one comes due an interval after this one came
    // due (or became free to run, if later), not after it ran, so that the
    // frame it waited for does not add to every interval, a lot at a low
    // frame rate; but never sooner than an interval less one frame after it
    // ran, so that its effects have what they had when the interval counted
    // from its run, less that frame. A wait has no effect of its own: what it
    // waited for has only just come, and the step after it gets the whole
    // interval from then.
    void ran(double now, double interval, bool wait = false);

private:
    double dueAt_ = -1.0;       // game time the next step comes due at; negative: at once
    double readySince_ = -1.0;  // from when the script has been free to run; -1 not now
    double lastFrameAt_ = -1.0; // game time of the last frame seen; -1 none yet
    double frame_ = 0.0;        // the length of the last frame in game time; 0 none yet
};

// A script's condition on what the interface shows (replies in, no picture
// loading) is read in the game's update, before the documents take what that
// frame brought and are laid out, and the pictures a document names are
// asked for by the layout that first places them. Read alone, such a
// condition holds in the frame a reply arrives, before the pictures it names
// are even asked for. It counts as met once it has held since before a layout
// of the documents: that layout has asked for every picture they name, and
// any still loading would have broken it.
class HeldThroughLayout {
public:
    // Once a frame: whether the condition holds now, and how many layouts
    // the interface has made so far.
    bool met(bool holdsNow, std::uint64_t layoutPasses) {
        if (!holdsNow) {
            held_ = false;
            return false;
        }
        if (!held_) {
            held_ = true;
            since_ = layoutPasses;
        }
        return layoutPasses != since_;
    }
    void reset() { held_ = false; }

private:
    bool held_ = false;
    std::uint64_t since_ = 0;  // the layout count when the condition began to hold
};

}  // namespace qz
