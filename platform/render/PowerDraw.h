// The renderer: a software rasterizer into one 800×600 frame of 32-bit pixels. Every effect
// code is a pair of blend factors; see TBlendKind in RasterBlend.h.
#pragma once

#include "platform/Types.h"
#include "platform/render/PresentedFrame.h"
#include "platform/render/RasterTile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class TAGFImage;

enum class TBitDepth { bd16, bd32 };

// Every frame is drawn at this size, whatever Width and Height are set to.
inline constexpr int kFrameWidth = 800;
inline constexpr int kFrameHeight = 600;

// The pixels of a frame: Width × Height of 0xAABBGGRR, rows top-down.
struct TFramebuffer {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
    TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};

class TDrawList;

class TPowerDraw {
public:
    TPowerDraw();
    ~TPowerDraw();
    TPowerDraw(const TPowerDraw&) = delete;
    TPowerDraw& operator=(const TPowerDraw&) = delete;

    // Settings: kept as set and read back at shutdown, even where software drawing ignores them.
    bool Hardware = true;
    int Width = 800;
    int Height = 600;
    TBitDepth BitDepth = TBitDepth::bd32;
    int BackBufferCount = 1;
    int RefreshRate = 0;
    bool Windowed = true;
    bool VSync = false;
    bool Antialias = true; // bilinear texture sampling when on, nearest when off
    bool Dithering = true;
    // Sprites, turned or stretched, skip the pixels at either end of a span that only clear
    // texels reach. It changes no pixel, only the time taken; off draws every span whole.
    bool CutClearSpans = true;
    std::string Caption = "Zentharo"; // the window title InitializeDevice opens with
    // Threads that draw a frame, each its own band of rows, with the same pixels as one thread
    // draws. One for every core the program may run on, up to four; any value from 1 is taken.
    int DrawThreads = 1;
    // A frame takes one of those threads for every this much of its estimated cost (a plain
    // blended pixel costs 1), and at least one: a light frame costs less drawn on the calling
    // thread than handed out. 0 or less shares every frame among them all.
    double DrawCostPerThread = kDrawCostPerThread;
    static constexpr double kDrawCostPerThread = 2'500'000;

    void SetSupportLibrary(std::string fullPath) { supportLibrary_ = std::move(fullPath); }
    const std::string& SupportLibrary() const { return supportLibrary_; }

    // Result codes of Initialize and InitializeDevice.
    static constexpr int kOk = 0;
    static constexpr int kErrorNoOutput = 1; // the backend could not open the window
    static constexpr int kErrorBadMode = 2;  // a screen size the device cannot take
    static constexpr int kErrorNoVideo = 3;  // no display to draw on

    int Initialize();       // 0 = ok
    int InitializeDevice(); // 0 = ok; opens the output through the backend
    void Finalize();
    static std::string ErrorText(int code);
    std::uint32_t TextureFormat() const; // 21 at 32-bit colour, 26 at 16-bit

    void Clear(TColor color);
    // Frames may nest: a whole frame can be begun, drawn and presented inside another.
    void BeginScene();
    void EndScene();
    void Present(); // shows the back buffer and keeps it
    // Drawing calls made since the outermost BeginScene, whether or not they reached the screen.
    int PrimitiveCount() const { return primitiveCount_; }

    void RenderImage(const TAGFImage* image, const TRect& dest, int pattern, int effect);
    void RenderImageColor(const TAGFImage* image, const TRect& dest, int pattern, TColor color, int effect);
    // The same pixels as RenderImage, for a pattern drawn many times at one size (the floor's
    // tiles): it is sampled once at that size and kept, so the tiles after it are plain blends.
    void RenderTile(const TAGFImage* image, const TRect& dest, int pattern, int effect);
    void TextureMap(const TAGFImage* image, const TQuad& quad, const TColor4& colors, int pattern,
                    int effect);
    void FillRect(const TRect& rect, TColor color, int effect);
    void FillRect4(const TRect& rect, const TColor4& colors, int effect);
    void FillQuad(const TQuad& quad, const TColor4& colors, int effect);
    void WireRect(const TRect& rect, TColor color, int effect);
    void WireRect4(const TRect& rect, TColor c1, TColor c2, TColor c3, TColor c4, int effect);
    void Line(int x1, int y1, int x2, int y2, TColor color1, TColor color2, int effect);
    void SmoothLine(double x1, double y1, double x2, double y2, TColor color);
    void PutPixel(int x, int y, TColor color, int effect);
    void Circle(int x, int y, int radius, TColor color, int effect);

    // Any integers are accepted; they change only what is shown, never the frame's pixels.
    void SetGamma(int brightness, int contrast);
    const std::array<std::uint8_t, 256>& GammaRamp() const { return gammaRamp_; }

    const TFramebuffer& BackBuffer() const; // draws what is recorded first
    TFramebuffer& BackBuffer();
    const TFramebuffer& FrontBuffer() const; // the last presented frame
    int PresentCount() const { return presentCount_; }

private:
    // Drawing calls are recorded, and the list drawn at the end of the frame or before any look
    // at the back buffer; the list holds the texels of the image a call draws from.
    template <typename Command> Command& NewCommand();
    void CommandDone();
    template <typename Command> void Record(const Command& command);
    void RecordImageRect(const TAGFImage& image, const TRect& dest, int pattern, TColor color, int effect,
                         bool cached);
    void Flush() const;

    std::string supportLibrary_;
    // A look at either buffer, const as it is, draws what it is to show first: the back what is
    // recorded, and the presented frame where it is not yet.
    mutable TFramebuffer back_;
    mutable TFramebuffer front_;
    mutable TPresentedFrame presented_;
    std::array<std::uint8_t, 256> gammaRamp_{};
    int sceneDepth_ = 0;
    int primitiveCount_ = 0;
    int presentCount_ = 0;
    bool deviceOpen_ = false;
    std::unique_ptr<TDrawList> list_;
};

// A box of w×h whose pivot (px, py), measured inside the box, is placed on (cx, cy), turned
// clockwise on screen by angle256 steps of a 256-step circle (taken modulo 256).
TQuad RotatedQuad(int w, int h, int px, int py, int cx, int cy, int angle256);

} // namespace plat
