#include "frontend/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frontend/io/colours.h"
#include "frontend/io/picture_box.h"
#include "frontend/terminal/text_layout.h"

namespace frontend {

namespace {

// The largest canvas the picture is drawn on, in pixels: four times the 4:3
// shape each way. A larger one shows nothing more of a 320 x 200 frame, and
// what chafa holds grows with it, so a larger terminal gets the picture at
// this size, from the top left (with kitty graphics the terminal scales it
// up to the cells). Symbols count as chafa works them out, 8 x 8 pixels a cell.
constexpr int MAX_CANVAS_WIDTH = 4 * SHAPE_WIDTH;
constexpr int MAX_CANVAS_HEIGHT = 4 * SHAPE_HEIGHT;
constexpr int SYMBOL_CELL_PIXELS = 8;

}  // namespace

bool UnderMultiplexer(const char* term, const char* tmux, const char* sty) {
  const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
  const auto starts = [&](const char* prefix) {
    return set(term) && std::strncmp(term, prefix, std::strlen(prefix)) == 0;
  };
  return set(tmux) || set(sty) || starts("screen") || starts("tmux");
}

TerminalPicture::TerminalPicture() {
  gchar** env = g_get_environ();
  ChafaTermDb* db = chafa_term_db_get_default();
  term_info = chafa_term_db_detect(db, env);
  const bool direct = chafa_term_info_have_seq(term_info, CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT);
  const bool indexed = chafa_term_info_have_seq(term_info, CHAFA_TERM_SEQ_SET_COLOR_FG_256);
  if (chafa_term_info_have_seq(term_info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    pixel_mode = CHAFA_PIXEL_MODE_KITTY;
  } else if (chafa_term_info_have_seq(term_info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
  }
  // tmux and screen draw the terminal anew from their own cells, and let
  // no image through: the picture would stay blank. What reaches the
  // terminal from them is text, so symbols. (A multiplexer that draws sixels
  // itself says so when asked, and the front end asks: terminal_query.h.)
  if (UnderMultiplexer(g_environ_getenv(env, "TERM"), g_environ_getenv(env, "TMUX"), g_environ_getenv(env, "STY"))) {
    pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  }
  const char* colorterm = g_environ_getenv(env, "COLORTERM");
  const bool says_truecolor =
      colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
  if (direct || says_truecolor) {
    canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  } else if (indexed) {
    canvas_mode = CHAFA_CANVAS_MODE_INDEXED_256;
  } else {
    canvas_mode = CHAFA_CANVAS_MODE_INDEXED_16;
  }
  // The terminal's entry may lack sequences COLORTERM vouches for.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(term_info, fallback);
  chafa_term_info_unref(fallback);
  g_strfreev(env);
}

TerminalPicture::~TerminalPicture() {
  if (canvas) chafa_canvas_unref(canvas);
  chafa_term_info_unref(term_info);
}

void TerminalPicture::Fit(const TermSize& size) {
  if (canvas && size == canvas_size) return;
  if (canvas) chafa_canvas_unref(canvas);
  canvas_size = size;
  // A terminal cell is about twice as tall as wide, unless it tells us.
  float cell_ratio = 0.5f;
  int cell_width = 0, cell_height = 0;
  if (size.pixel_width > 0 && size.pixel_height > 0) {
    cell_width = size.pixel_width / size.columns;
    cell_height = size.pixel_height / size.rows;
    if (cell_width > 0 && cell_height > 0) cell_ratio = float(cell_width) / float(cell_height);
  }
  // Pixel graphics need the cell's size in pixels; without it, symbols.
  const bool pixels = pixel_mode != CHAFA_PIXEL_MODE_SYMBOLS && cell_width > 0 && cell_height > 0;
  // A terminal moves the cursor below an image it has drawn, and scrolls
  // the whole screen up when that is past the last row (and a sixel image
  // ends on a six-pixel band, which may reach into the next row): the top
  // row of the picture, and the caption on it, would be lost. So a picture
  // in pixels leaves the last row free, whatever the protocol. Symbols are
  // lines of text, the last with no line break after it, and may take every row.
  const auto fit_in = [&](int rows_free) {
    canvas_columns = std::min(size.columns, MAX_CANVAS_WIDTH / SYMBOL_CELL_PIXELS);
    canvas_rows = std::min(rows_free, MAX_CANVAS_HEIGHT / SYMBOL_CELL_PIXELS);
    if (pixels && pixel_mode == CHAFA_PIXEL_MODE_SIXELS) {
      // Sixels are shown pixel for pixel: fewer cells make a smaller image.
      canvas_columns = std::min(canvas_columns, std::max(1, MAX_CANVAS_WIDTH / cell_width));
      canvas_rows = std::min(canvas_rows, std::max(1, MAX_CANVAS_HEIGHT / cell_height));
    }
    chafa_calc_canvas_geometry(SHAPE_WIDTH, SHAPE_HEIGHT, &canvas_columns, &canvas_rows, cell_ratio, TRUE, FALSE);
    canvas_columns = std::max(canvas_columns, 1);
    canvas_rows = std::max(canvas_rows, 1);
  };
  fit_in(pixels && size.rows > 1 ? size.rows - 1 : size.rows);
  // Symbols too few for the program's text to be read by: the picture gives
  // up its last row to the line that says so. (Pixels show the 8 x 8 font
  // as it is, at any size a terminal has.) The box's width follows from its
  // rows, so they alone tell.
  too_small = text_to_read && !pixels && canvas_rows < LEGIBLE_ROWS;
  if (too_small && size.rows > 1) fit_in(size.rows - 1);

  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, canvas_columns, canvas_rows);
  // A picture in pixels brings its own colours (a sixel image its own 256
  // registers), whatever colours the terminal's text has: truecolor, or
  // chafa would first bring the frame down to the terminal's text palette.
  chafa_canvas_config_set_canvas_mode(config, pixels ? CHAFA_CANVAS_MODE_TRUECOLOR : canvas_mode);
  chafa_canvas_config_set_pixel_mode(config, pixels ? pixel_mode : CHAFA_PIXEL_MODE_SYMBOLS);
  if (pixels && pixel_mode == CHAFA_PIXEL_MODE_KITTY) {
    // Kitty scales an image to the cells it is given: fewer pixels a cell
    // make a smaller image for the same place on the screen.
    const double scale = std::min({1.0, double(MAX_CANVAS_WIDTH) / (canvas_columns * cell_width),
                                   double(MAX_CANVAS_HEIGHT) / (canvas_rows * cell_height)});
    cell_width = std::max(1, int(cell_width * scale));
    cell_height = std::max(1, int(cell_height * scale));
  }
  if (pixels) chafa_canvas_config_set_cell_geometry(config, cell_width, cell_height);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
}

std::string TerminalPicture::SizeNote() {
  return "too small to read the text: a terminal of " + std::to_string(LEGIBLE_COLUMNS) + " x " +
         std::to_string(LEGIBLE_ROWS) + " or more shows it";
}

void TerminalPicture::Picture(const pc::ScreenState& screen, std::string& out) {
  // The palette is expanded once, then each pixel is a lookup.
  std::array<std::array<std::uint8_t, 4>, 256> colours;
  const std::array<Rgb, 256> palette = ExpandPalette(screen.dac);
  for (int c = 0; c < 256; ++c) colours[c] = {palette[c].red, palette[c].green, palette[c].blue, 255};
  for (int i = 0; i < pc::FRAME_BYTES; ++i) std::memcpy(&rgba[i * 4], colours[screen.frame[i]].data(), 4);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pc::FRAME_WIDTH, pc::FRAME_HEIGHT,
                               pc::FRAME_WIDTH * 4);
  GString* printed = chafa_canvas_print(canvas, term_info);
  // Kitty keeps every image sent; the last frame's is dropped first.
  if (pixel_mode == CHAFA_PIXEL_MODE_KITTY) out += KITTY_DROP_IMAGES;
  out += "\x1b[H";
  out.append(printed->str, printed->len);
  out += "\x1b[0m";
  g_string_free(printed, TRUE);
}

int TextFrame(const pc::ScreenState& screen, const TermSize& size, std::string& out) {
  const TextLayout layout = LayOutText(screen, size.columns);
  const int lines = static_cast<int>(layout.lines.size());
  // Taller than the terminal: show the bottom part, as long as it holds the cursor.
  int first = std::max(0, lines - size.rows);
  first = std::min(first, layout.cursor_line);
  const int shown = std::min(lines - first, size.rows);
  for (int i = 0; i < shown; ++i) {
    out += "\x1b[" + std::to_string(i + 1) + ";1H\x1b[2K";
    out += layout.lines[first + i];
  }
  if (shown < size.rows) out += "\x1b[" + std::to_string(shown + 1) + ";1H\x1b[J";
  out += "\x1b[" + std::to_string(layout.cursor_line - first + 1) + ";" + std::to_string(layout.cursor_column + 1) +
         "H\x1b[?25h";
  return shown;
}

void NoticeLine(const std::string& line, int row, int columns, std::string& out) {
  out +=
      "\x1b"
      "7\x1b[" +
      std::to_string(row) + ";1H\x1b[0m\x1b[2K";  // DECSC: the cursor kept
  int shown = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool starts_character = (byte & 0xC0) != 0x80;
    if (starts_character && ++shown >= columns) break;  // the last column is left alone: no wrap
    out += byte < 0x20 || byte == 0x7F ? '?' : line[i];
  }
  out +=
      "\x1b"
      "8";  // DECRC: and given back
}

}  // namespace frontend
