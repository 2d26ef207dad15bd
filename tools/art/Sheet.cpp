// Contact sheet: every PNG under the asset folder's Image/, grouped by folder, on a checker so that
// transparency and glow show, each with its asset name beneath.
#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "Art.h"
#include "Paint.h"

namespace art {

// Works in two passes, because the sheet's height is known only once every picture has been
// measured: the first loads the pictures and places their cells, the second paints them. InitFonts
// must have run before, as the headings and labels use Font().
void WriteContactSheet(const std::string& assetDir, const std::string& outPath, int boxH) {
  namespace fs = std::filesystem;
  std::map<std::string, std::vector<fs::path>> groups;  // folder -> pictures, sorted
  const fs::path root = fs::path(assetDir) / "Image";
  if (!fs::exists(root)) throw std::runtime_error("no pictures under " + root.string());
  // Half-size variants are left out by the suffix in their stem; pictures lying directly in Image/
  // form the group ".".
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && (e.path().extension() == ".png" || e.path().extension() == ".jpg") &&
        e.path().stem().string().find(HalfVariantSuffix) == std::string::npos)
      groups[fs::relative(e.path().parent_path(), root).string()].push_back(e.path());

  const int sheetW = 2400, labelH = 26, pad = 14, headH = 56;
  struct Cell { fs::path Path; Surface Pic; double X, Y, W; };
  std::vector<std::pair<std::string, std::vector<Cell>>> layout;
  double y = pad;
  for (auto& [folder, files] : groups) {
    // Directory iteration has no fixed order, so sorting keeps the sheet the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Cell> cells;
    double maxAspect = 0;
    std::vector<Surface> pics;
    for (const auto& f : files) {
      Surface s = LoadPicture(f.string());
      if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + f.string());
      maxAspect = std::max(maxAspect, double(cairo_image_surface_get_width(s.get())) /
                                          cairo_image_surface_get_height(s.get()));
      pics.push_back(std::move(s));
    }
    // One box width serves the whole folder, set by its widest picture within 0.6 to 2 box
    // heights: at boxH 160 an aspect of 1.5 gives 240, while 0.5625 would give 90 and is raised to
    // 96.
    const double boxW = std::clamp(boxH * maxAspect, boxH * 0.6, boxH * 2.0);
    y += headH;
    double x = pad;
    for (size_t i = 0; i < files.size(); ++i) {
      // With boxes 240 wide, x steps by 254 from 14; the tenth would start at 2300 and pass 2386,
      // so it opens a new row.
      if (x + boxW > sheetW - pad) { x = pad; y += boxH + labelH + pad; }
      cells.push_back({files[i], std::move(pics[i]), x, y, boxW});
      x += boxW + pad;
    }
    y += boxH + labelH + pad;
    layout.emplace_back(folder, std::move(cells));
  }

  Surface sheet = NewSurface(sheetW, static_cast<int>(y + pad));
  Context c = NewContext(sheet.get());
  cairo_t* cr = c.get();
  SetColor(cr, Hex(0x202026));
  cairo_paint(cr);
  double headY = pad;
  for (auto& [folder, cells] : layout) {
    // The layout kept headH free above a folder's first row, so the heading's top is found back
    // from the first cell.
    headY = cells.empty() ? headY : cells.front().Y - headH;
    cairo_set_font_face(cr, Font(FontKind::SerifBold));
    cairo_set_font_size(cr, 30);
    SetColor(cr, pal::Gold);
    cairo_move_to(cr, pad, headY + 38);
    cairo_show_text(cr, ("Image/" + folder).c_str());
    for (auto& cell : cells) {
      // Checker: transparency reads as transparency, not as a grey box.
      for (int cy = 0; cy < boxH; cy += 16)
        for (int cx = 0; cx < cell.W; cx += 16) {
          SetColor(cr, ((cx + cy) / 16) % 2 ? Hex(0x3A3A42) : Hex(0x46464F));
          cairo_rectangle(cr, cell.X + cx, cell.Y + cy, std::min(16.0, cell.W - cx), std::min(16, boxH - cy));
          cairo_fill(cr);
        }
      const double pw = cairo_image_surface_get_width(cell.Pic.get()), ph = cairo_image_surface_get_height(cell.Pic.get());
      // Fits the picture with 4 pixels free on each side, enlarging at most twice: in a 240 x 160
      // box a 128-pixel square scales by 152 / 128 = 1.1875, a 32-pixel one stops at 2.
      const double s = std::min({(cell.W - 8) / pw, (boxH - 8.0) / ph, 2.0});
      cairo_save(cr);
      cairo_translate(cr, cell.X + (cell.W - pw * s) / 2, cell.Y + (boxH - ph * s) / 2);
      cairo_scale(cr, s, s);
      cairo_set_source_surface(cr, cell.Pic.get(), 0, 0);
      // The filter belongs to the source pattern, so it must follow the call that sets the source.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      std::string label = cell.Path.stem().string();
      if (fs::exists(fs::path(cell.Path).replace_extension(".json"))) label += " [9]";
      cairo_set_font_face(cr, Font(FontKind::SansRegular));
      cairo_set_font_size(cr, 15);
      cairo_text_extents_t ext;
      cairo_text_extents(cr, label.c_str(), &ext);
      SetColor(cr, pal::Paper);
      cairo_move_to(cr, cell.X + (cell.W - ext.x_advance) / 2, cell.Y + boxH + 19);
      cairo_show_text(cr, label.c_str());
    }
  }
  SavePlainPng(sheet.get(), outPath);
}

}  // namespace art
