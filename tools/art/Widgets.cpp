// Interface pieces: the five button plates, frames for dialogs, panels, cards and slots (all nine-slice,
// with their borders in a JSON sidecar), bars, toggles, markers, the lock overlay and small glyph buttons.
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace art {
namespace {

// [SECTION] Buttons
constexpr int BtnW = 280, BtnH = 112, BtnR = 30, BtnBase = 10;

// Paints from back to front: dark base, plate, edge light, sheen, studs. The base ends at y 110
// and the plate at y 100, which leaves ten pixels of base in view below it.
void DrawButton(Color c, const std::string& path) {
  Canvas cv(BtnW, BtnH);
  cairo_t* cr = *cv;
  // The dark base shows below the plate, so the button sits on the screen.
  RoundedRect(cr, 2, 6, BtnW - 4, BtnH - 8, BtnR);
  SetColor(cr, Darken(c, 0.6));
  cairo_fill(cr);
  RoundedRect(cr, 2, 2, BtnW - 4, BtnH - 4 - BtnBase, BtnR);
  VerticalFill(cr, 2, BtnH - BtnBase, {{0, Lighten(c, 0.28)}, {0.45, c}, {1, Darken(c, 0.18)}}, true);
  Stroke(cr, pal::Ink, 3);
  // The lighter top edge.
  cairo_save(cr);
  // The clip keeps the edge light to the top 42 percent, about y 47 of 112. It has to be lifted
  // before the studs, which are centred at y 53 and would be cut off by it.
  cairo_rectangle(cr, 0, 0, BtnW, BtnH * 0.42);
  cairo_clip(cr);
  RoundedRect(cr, 7, 6, BtnW - 14, BtnH - 16 - BtnBase, BtnR - 6);
  Stroke(cr, WithAlpha(Lighten(c, 0.7), 0.85), 2.5);
  cairo_restore(cr);
  // A soft sheen over the upper half of the plate.
  RoundedRect(cr, 10, 8, BtnW - 20, (BtnH - BtnBase) * 0.38, BtnR - 10);
  VerticalFill(cr, 8, 8 + (BtnH - BtnBase) * 0.38, {{0, WithAlpha(Hex(0xFFFFFF), 0.28)}, {1, WithAlpha(Hex(0xFFFFFF), 0)}});
  // Small gold studs at the two ends, which stay in the corners when the plate stretches.
  for (double x : {22.0, BtnW - 22.0}) {
    // The stud centres lie at x 22 and 258 with a radius of 4.5, within the 44-pixel side borders,
    // so a wider button does not stretch them.
    cairo_arc(cr, x, (BtnH - BtnBase) / 2.0 + 2, 4.5, 0, 2 * M_PI);
    SetColor(cr, Mix(pal::Gold, Hex(0xFFFFFF), 0.2));
    // The circle is kept after the fill, because the outline below strokes the same path.
    cairo_fill_preserve(cr);
    Stroke(cr, WithAlpha(pal::Ink, 0.8), 1.5);
  }
  SavePng(cv.Out.get(), path);
  // The borders leave a middle of 192 by 28 pixels to stretch. A larger corner radius or studs
  // further in would need wider borders here.
  WriteNineSlice(path, 44, 44, 44, 40);
}

// [SECTION] Frames
// Angular fret in one corner: an L of two lines with a square spiral, drawn for the top-left corner.
void CornerFret(cairo_t* cr, double s, Color c) {
  // The two L shapes start at 14 and 24, and the inner arms are 62 percent as long. With s = 26
  // the outer arms end at 40 and the inner ones at 40.12, so their tips line up. The spiral has
  // fixed coordinates from 34 to 46 and does not follow s. All three go into one path and share
  // one stroke.
  cairo_move_to(cr, 14, 14 + s);
  cairo_line_to(cr, 14, 14);
  cairo_line_to(cr, 14 + s, 14);
  cairo_move_to(cr, 24, 24 + s * 0.62);
  cairo_line_to(cr, 24, 24);
  cairo_line_to(cr, 24 + s * 0.62, 24);
  cairo_move_to(cr, 34, 46);
  cairo_line_to(cr, 34, 34);
  cairo_line_to(cr, 46, 34);
  cairo_line_to(cr, 46, 46);
  cairo_line_to(cr, 40, 46);
  cairo_line_to(cr, 40, 40);
  Stroke(cr, c, 3);
}

// The low bit of i chooses the right side and the high bit the bottom, and a scale of -1 mirrors
// the fret there. For i = 3 the point (14, 14) lands on (w - 14, h - 14). Saving and restoring
// around each turn keeps the mirrorings from adding up.
void Corners(cairo_t* cr, int w, int h, double s, Color c) {
  for (int i = 0; i < 4; ++i) {
    cairo_save(cr);
    cairo_translate(cr, i % 2 ? w : 0, i / 2 ? h : 0);
    cairo_scale(cr, i % 2 ? -1 : 1, i / 2 ? -1 : 1);
    CornerFret(cr, s, c);
    cairo_restore(cr);
  }
}

// One layout in two colourings: slightly translucent ink with gold frets, or opaque paper colours
// with dark ones. The frets reach 46 pixels in, plus half their line width, so the 64-pixel
// borders hold them whole and stretching leaves them alone.
void DrawFrame(bool ink, const std::string& path) {
  const int S = 240;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  RoundedRect(cr, 4, 4, S - 8, S - 8, 14);
  if (ink) {
    VerticalFill(cr, 0, S, {{0, WithAlpha(pal::Ink2, 0.96)}, {1, WithAlpha(pal::Ink, 0.96)}});
  } else {
    VerticalFill(cr, 0, S, {{0, pal::Paper}, {1, pal::Paper2}});
  }
  // The grain goes on before the lines, so the borders and frets are drawn over it. The outline
  // path is then laid again for its stroke.
  Grain(cv.Out.get(), ink ? 0.25 : 0.12, ink ? 31 : 29, 1.0);
  RoundedRect(cr, 4, 4, S - 8, S - 8, 14);
  Stroke(cr, ink ? Darken(pal::Gold, 0.2) : pal::Ink, 6);
  RoundedRect(cr, 12, 12, S - 24, S - 24, 8);
  Stroke(cr, WithAlpha(pal::Gold, 0.9), 2);
  Corners(cr, S, S, 26, ink ? pal::Gold : pal::Ink2);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 64, 64, 64, 64);
}

// The face of a card: paper with a thin gold frame; the card's picture sits inside.
void DrawCard(const std::string& path) {
  // Fill, then grain, then lines, as in DrawFrame. The 36-pixel borders take in the rounded
  // corners and the gold dots, so a larger card keeps their shape.
  const int W = 200, H = 260;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 3, 3, W - 6, H - 6, 18);
  VerticalFill(cr, 0, H, {{0, pal::Paper}, {1, pal::Paper2}});
  Grain(cv.Out.get(), 0.12, 37, 1.0);
  RoundedRect(cr, 3, 3, W - 6, H - 6, 18);
  Stroke(cr, Darken(pal::Gold, 0.45), 4);
  RoundedRect(cr, 11, 11, W - 22, H - 22, 11);
  Stroke(cr, pal::Gold, 2);
  for (int i = 0; i < 4; ++i) {
    // The dots are centred on the corners of the inner frame's bounding box, 11 pixels in: (11,
    // 11), (189, 11), (11, 249) and (189, 249). Moving the inner frame means moving these with it.
    cairo_arc(cr, i % 2 ? W - 11 : 11, i / 2 ? H - 11 : 11, 5, 0, 2 * M_PI);
    SetColor(cr, pal::Gold);
    cairo_fill(cr);
  }
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 36, 36, 36, 36);
}

// The fill is partly transparent, so what lies beneath shows faintly. The outer curve ends 20
// pixels in and the inner one 21, both inside the 32-pixel borders.
void DrawSlot(const std::string& path) {
  const int S = 128;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  RoundedRect(cr, 4, 4, S - 8, S - 8, 16);
  VerticalFill(cr, 0, S, {{0, WithAlpha(pal::Ink, 0.9)}, {1, WithAlpha(pal::Ink2, 0.85)}}, true);
  Stroke(cr, Darken(pal::Gold, 0.25), 3);
  RoundedRect(cr, 10, 10, S - 20, S - 20, 11);
  Stroke(cr, WithAlpha(pal::Gold, 0.35), 1.5);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 32, 32, 32, 32);
}

// A cinnabar banner with swallow-tailed ends for screen titles.
void DrawTitleBar(const std::string& path) {
  const int W = 480, H = 100;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  // Lays one closed outline whose left and right edges fold inward at half height. With an inset
  // of 4 the corners are at x 4 and 476 and the notches at x 35.2 and 444.8, so the ends look
  // forked.
  auto banner = [&](double inset) {
    cairo_move_to(cr, inset, 12 + inset * 0.2);
    cairo_line_to(cr, W - inset, 12 + inset * 0.2);
    cairo_line_to(cr, W - 34 - inset * 0.3, H / 2.0);
    cairo_line_to(cr, W - inset, H - 12 - inset * 0.2);
    cairo_line_to(cr, inset, H - 12 - inset * 0.2);
    cairo_line_to(cr, 34 + inset * 0.3, H / 2.0);
    cairo_close_path(cr);
  };
  banner(4);
  VerticalFill(cr, 12, H - 12, {{0, Lighten(pal::Cinnabar, 0.15)}, {1, Darken(pal::Cinnabar, 0.3)}}, true);
  Stroke(cr, pal::Ink, 3);
  cairo_move_to(cr, 60, 22);
  cairo_line_to(cr, W - 60, 22);
  cairo_move_to(cr, 60, H - 22);
  cairo_line_to(cr, W - 60, H - 22);
  Stroke(cr, pal::Gold, 2);
  SavePng(cv.Out.get(), path);
  // The side borders of 96 cover the notches, so the tails keep their shape when the banner
  // widens. The gold lines at y 22 and 78 fall inside the 36-pixel top and bottom borders.
  WriteNineSlice(path, 96, 36, 96, 36);
}

// The marker on a chosen entry: a gold glow around an open middle.
void DrawSelect(const std::string& path) {
  const int S = 128;
  // The ring gets a surface of its own because it is used twice, first as the shape that glows and
  // then as the line itself. The inner scope ends its drawing context before the surface is read.
  Surface ring = NewSurface(S, S);
  {
    Context r = NewContext(ring.get());
    RoundedRect(r.get(), 12, 12, S - 24, S - 24, 16);
    Stroke(r.get(), Hex(0xFFE39A), 5);
  }
  Canvas cv(S, S);
  // The glow goes down first and the ring over it, which keeps the line sharp.
  PaintGlow(*cv, ring.get(), 10, pal::Gold, 1.8);
  cairo_set_source_surface(*cv, ring.get(), 0, 0);
  cairo_paint(*cv);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 40, 40, 40, 40);
}

// Background and fill share size, outline and borders, so the fill lies exactly over the
// background when both are shown at the same size.
void DrawSlider(bool fill, const std::string& path) {
  const int W = 240, H = 40;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 2, 2, W - 4, H - 4, (H - 4) / 2.0);
  if (fill) {
    // Qi: jade brightening to cyan toward the leading edge.
    FillLinear(cr, 0, 0, W, 0, {{0, pal::Jade}, {1, Hex(0x6FE3D0)}}, true);
    Stroke(cr, Darken(pal::Jade, 0.5), 2);
    RoundedRect(cr, 10, 7, W - 20, 8, 4);
    SetColor(cr, WithAlpha(Hex(0xFFFFFF), 0.35));
    cairo_fill(cr);
  } else {
    VerticalFill(cr, 0, H, {{0, pal::Ink}, {1, pal::Ink2}}, true);
    Stroke(cr, Darken(pal::Gold, 0.3), 2.5);
  }
  SavePng(cv.Out.get(), path);
  // The ends are half circles of radius 18 set 2 pixels in, so side borders of 20 hold them whole.
  // Top and bottom borders of 18 leave 4 of the 40 pixels to stretch.
  WriteNineSlice(path, 20, 18, 20, 18);
}

void DrawInputBox(const std::string& path) {
  const int W = 240, H = 88;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 3, 3, W - 6, H - 6, 12);
  // The darker paper tone fades out over the top quarter, by y 22, and reads as a shadow under the
  // upper edge. Below that the colour is flat.
  VerticalFill(cr, 0, H, {{0, pal::Paper2}, {0.25, pal::Paper}, {1, pal::Paper}}, true);
  Stroke(cr, pal::Ink2, 3);
  RoundedRect(cr, 8, 8, W - 16, H - 16, 8);
  Stroke(cr, WithAlpha(pal::Ink, 0.18), 2);
  SavePng(cv.Out.get(), path);
  WriteNineSlice(path, 28, 28, 28, 28);
}

// [SECTION] Small pieces
void DrawToggle(bool on, const std::string& path) {
  // A fixed-size picture without a sidecar. The knob sits at x 108 when on and x 36 when off. Its
  // radius of 28 is 2 more than half the track's height, so it stands slightly proud of the track
  // above and below.
  const int W = 144, H = 72;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  RoundedRect(cr, 4, 10, W - 8, H - 20, (H - 20) / 2.0);
  Color track = on ? pal::Jade : pal::Grey;
  VerticalFill(cr, 10, H - 10, {{0, Darken(track, 0.25)}, {1, track}}, true);
  Stroke(cr, pal::Ink, 2.5);
  double kx = on ? W - 36 : 36;
  cairo_arc(cr, kx, H / 2.0, 28, 0, 2 * M_PI);
  // The inner circle of the gradient is moved 8 left and 10 up from the knob's centre, which puts
  // the highlight at the upper left.
  FillRadial(cr, kx - 8, H / 2.0 - 10, 4, kx, H / 2.0, 30, {{0, Hex(0xFFFFFF)}, {1, pal::Paper2}}, true);
  Stroke(cr, pal::Ink, 2.5);
  SavePng(cv.Out.get(), path);
}

void DrawClose(const std::string& path) {
  const int S = 96;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  // This dark disc has the same radius as the face but sits 3 pixels lower, at y 50 against 47, so
  // a thin rim shows underneath. The cross is centred on the face at (48, 47), not on the canvas.
  cairo_arc(cr, S / 2.0, S / 2.0 + 2, 42, 0, 2 * M_PI);
  SetColor(cr, Darken(pal::Cinnabar, 0.55));
  cairo_fill(cr);
  cairo_arc(cr, S / 2.0, S / 2.0 - 1, 42, 0, 2 * M_PI);
  VerticalFill(cr, 4, S - 4, {{0, Lighten(pal::Cinnabar, 0.2)}, {1, Darken(pal::Cinnabar, 0.15)}}, true);
  Stroke(cr, pal::Ink, 3);
  cairo_move_to(cr, 32, 31);
  cairo_line_to(cr, 64, 63);
  cairo_move_to(cr, 64, 31);
  cairo_line_to(cr, 32, 63);
  Stroke(cr, pal::Paper, 8);
  SavePng(cv.Out.get(), path);
}

void DrawArrow(bool right, const std::string& path) {
  const int W = 96, H = 128;
  Canvas cv(W, H);
  cairo_t* cr = *cv;
  // The path below points right. For the left arrow x becomes 96 - x, so the tip moves from 80 to
  // 16, and both arrows come from the same coordinates.
  if (!right) {
    cairo_translate(cr, W, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_move_to(cr, 22, 14);
  cairo_line_to(cr, 80, H / 2.0);
  cairo_line_to(cr, 22, H - 14);
  cairo_line_to(cr, 38, H / 2.0);
  cairo_close_path(cr);
  VerticalFill(cr, 14, H - 14, {{0, Hex(0xF6DC92)}, {1, Darken(pal::Gold, 0.3)}}, true);
  Stroke(cr, pal::Ink, 3.5);
  SavePng(cv.Out.get(), path);
}

void DrawAdd(const std::string& path) {
  const int S = 128;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  const double dash[] = {10, 8};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_arc(cr, S / 2.0, S / 2.0, 52, 0, 2 * M_PI);
  Stroke(cr, WithAlpha(pal::Gold, 0.8), 3);
  // The dash pattern stays set on the context until it is changed, so it is switched off here;
  // otherwise the plus sign would be broken into dashes too.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_move_to(cr, S / 2.0, 36);
  cairo_line_to(cr, S / 2.0, S - 36);
  cairo_move_to(cr, 36, S / 2.0);
  cairo_line_to(cr, S - 36, S / 2.0);
  // A wide dark plus goes first and a narrower gold one over it. The widths 14 and 8 leave 3
  // pixels of outline along the sides of the arms.
  Stroke(cr, pal::Ink, 14);
  cairo_move_to(cr, S / 2.0, 38);
  cairo_line_to(cr, S / 2.0, S - 38);
  cairo_move_to(cr, 38, S / 2.0);
  cairo_line_to(cr, S - 38, S / 2.0);
  Stroke(cr, pal::Gold, 8);
  SavePng(cv.Out.get(), path);
}

// A bronze padlock of the old kind: a wide body, a high shackle, and a seal character.
void DrawLock(const std::string& path) {
  const int S = 256;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle from left
  // to right, and the line carries on down the right leg. The dark stroke of 24 under the bronze
  // one of 14 leaves a 5-pixel outline.
  cairo_arc(cr, S / 2.0, 112, 50, M_PI, 2 * M_PI);
  cairo_line_to(cr, S / 2.0 + 50, 132);
  Stroke(cr, pal::Ink, 24);
  cairo_arc(cr, S / 2.0, 112, 50, M_PI, 2 * M_PI);
  cairo_line_to(cr, S / 2.0 + 50, 132);
  Stroke(cr, Hex(0xB08A4A), 14);
  cairo_move_to(cr, S / 2.0 - 50, 112);
  cairo_line_to(cr, S / 2.0 - 50, 132);
  Stroke(cr, Hex(0xB08A4A), 14);
  // The body: a wide bell shape.
  cairo_move_to(cr, 40, 130);
  cairo_line_to(cr, S - 40, 130);
  cairo_curve_to(cr, S - 20, 170, S - 40, 226, S / 2.0, 232);
  cairo_curve_to(cr, 40, 226, 20, 170, 40, 130);
  cairo_close_path(cr);
  FillLinear(cr, 30, 0, S - 30, 0,
             {{0, Hex(0x5A3E1C)}, {0.3, Hex(0xE0B66A)}, {0.6, Hex(0x9A7038)}, {1, Hex(0x3E2A12)}}, true);
  Stroke(cr, pal::Ink, 4);
  cairo_move_to(cr, 52, 146);
  cairo_line_to(cr, S - 52, 146);
  Stroke(cr, WithAlpha(pal::Ink, 0.6), 2);
  DrawText(cr, "封", FontKind::SerifBold, 60, S / 2.0, 186, Hex(0x3E2A12));
  SavePng(cv.Out.get(), path);
}

void DrawRedDot(const std::string& path) {
  const int S = 48;
  Canvas cv(S, S);
  cairo_t* cr = *cv;
  cairo_arc(cr, S / 2.0, S / 2.0, 19, 0, 2 * M_PI);
  // The bright end of the gradient starts up and to the left of the centre, so the flat disc looks
  // like a bead.
  FillRadial(cr, 18, 16, 2, S / 2.0, S / 2.0, 20, {{0, Hex(0xFF8A7A)}, {1, pal::Cinnabar}}, true);
  Stroke(cr, pal::Paper, 3);
  SavePng(cv.Out.get(), path);
}

// Plain white: the picture that fades and dark overlays tint to any colour.
void DrawWhite(const std::string& path) {
  Canvas cv(16, 16);
  SetColor(*cv, Hex(0xFFFFFF));
  cairo_paint(*cv);
  SavePng(cv.Out.get(), path);
}

}  // namespace

// Appends jobs and draws nothing itself: a picture is made when its job's function is called with
// a path. Drawers that take just a path are stored directly, while those with a flag or a colour
// are wrapped in a lambda that fixes it.
void AddWidgetJobs(std::vector<Job>& jobs) {
  const std::pair<const char*, Color> buttons[] = {{"ButtonGreen", pal::Jade},
                                                   {"ButtonYellow", pal::Gold},
                                                   {"ButtonBlue", Lighten(pal::Indigo, 0.12)},
                                                   {"ButtonGrey", pal::Grey},
                                                   {"ButtonRed", pal::Cinnabar}};
  for (const auto& [name, color] : buttons) {
    // The colour is copied into a plain variable and captured by value, because the array is local
    // and gone by the time the job runs. A structured binding cannot be captured by a lambda
    // before C++20.
    Color c = color;
    jobs.push_back({std::string("Image/Button/") + name + ".png", [c](const std::string& p) { DrawButton(c, p); }});
  }
  jobs.push_back({"Image/Common/Frame.png", [](const std::string& p) { DrawFrame(false, p); }});
  jobs.push_back({"Image/Common/FrameInk.png", [](const std::string& p) { DrawFrame(true, p); }});
  jobs.push_back({"Image/Common/Card.png", DrawCard});
  jobs.push_back({"Image/Common/Slot.png", DrawSlot});
  jobs.push_back({"Image/Common/TitleBar.png", DrawTitleBar});
  jobs.push_back({"Image/Common/Select.png", DrawSelect});
  jobs.push_back({"Image/Common/SliderBg.png", [](const std::string& p) { DrawSlider(false, p); }});
  jobs.push_back({"Image/Common/SliderFill.png", [](const std::string& p) { DrawSlider(true, p); }});
  jobs.push_back({"Image/Common/InputBox.png", DrawInputBox});
  jobs.push_back({"Image/Common/ToggleOn.png", [](const std::string& p) { DrawToggle(true, p); }});
  jobs.push_back({"Image/Common/ToggleOff.png", [](const std::string& p) { DrawToggle(false, p); }});
  jobs.push_back({"Image/Common/Close.png", DrawClose});
  jobs.push_back({"Image/Common/ArrowLeft.png", [](const std::string& p) { DrawArrow(false, p); }});
  jobs.push_back({"Image/Common/ArrowRight.png", [](const std::string& p) { DrawArrow(true, p); }});
  jobs.push_back({"Image/Common/Add.png", DrawAdd});
  jobs.push_back({"Image/Common/Lock.png", DrawLock});
  jobs.push_back({"Image/Common/RedDot.png", DrawRedDot});
  jobs.push_back({"Image/Common/White.png", DrawWhite});
}

}  // namespace art
