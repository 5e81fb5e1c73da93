// Where the last presented frame's pixels are. A present leaves them in the back buffer, or,
// when it drew the frame for the backend alone, only in the list that drew it, kept to draw them
// again where they are needed. They are made in the front only when someone needs them there: a
// look at the front, or a drawing that is about to change the back that holds them. After a
// present for the backend alone the back is owed the frame too: nothing has been drawn since,
// so a look at the back, or a drawing over its pixels, must find that frame there.
#pragma once

#include <functional>

namespace plat {

struct TFramebuffer;

class TPresentedFrame {
public:
    enum class TWhere {
        Front,    // the front holds it
        Back,     // the back holds it; the front is stale
        KeptList, // neither does: the kept list draws it where it is needed
    };
    // Draws the kept list, the presented frame, into a buffer.
    using TDrawKept = std::function<void(TFramebuffer&)>;

    TPresentedFrame(TFramebuffer& front, TFramebuffer& back, TDrawKept drawKept);

    TWhere Where() const { return where_; }
    // The back is to hold the presented frame, and its pixels are not drawn into it yet.
    bool BackOwed() const { return backOwed_; }

    // The present drew the frame into the back.
    void PresentedInBack();
    // The present drew the frame for the backend alone, and the list that drew it is kept.
    void PresentedInKeptList();
    // The front holds the presented frame after it.
    void IntoFront();
    // The back holds the frame it is owed after it.
    void PayTheBack();
    // A list is about to be drawn into the back: over its pixels, which must then be the
    // presented frame's, with the front keeping them; or, for a list that starts with a clear,
    // over none of them, when the front only trades buffers with a back that holds the frame.
    void BeforeDrawingIntoBack(bool overItsPixels);

private:
    TFramebuffer& front_;
    TFramebuffer& back_;
    TDrawKept drawKept_;
    TWhere where_ = TWhere::Front;
    bool backOwed_ = false;
};

} // namespace plat
