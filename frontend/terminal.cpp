// The terminal front end: the emulated screen shown in the terminal the
// program was started from, on its alternate screen. Text mode is real text
// (code page 437 as Unicode) laid out as the 80 x 25 screen lays it out;
// mode 13h is a picture drawn with libchafa (sixel or kitty graphics where
// the terminal has them, else Unicode symbols in colour), fitted to the
// terminal in the 4:3 shape of a VGA monitor. A render thread of its own
// asks the machine for snapshots about 30 times a second and redraws only
// what changed; an input thread turns the terminal's bytes into keys. A
// report (a screenshot saved) shows for a few seconds on the terminal's last
// line when the picture leaves it free. Ctrl+Z suspends as full-screen
// programs do: the host's signal thread gives the terminal back to the shell
// (Suspend), stops the process, and on SIGCONT takes the terminal again and
// has the whole screen redrawn (Resume).

#include <chafa.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frontend/colours.h"
#include "frontend/frontend.h"
#include "frontend/key_parser.h"
#include "frontend/key_reader.h"
#include "frontend/keys.h"
#include "frontend/picture_box.h"
#include "frontend/reports.h"
#include "frontend/text_layout.h"
#include "frontend/tty_mode.h"
#include "pc/exit_status.h"

namespace frontend {

namespace {

// How often the render thread asks for a snapshot: enough to watch the
// triangles being drawn, few enough that the drawing loop does not notice.
constexpr auto FRAME_INTERVAL = std::chrono::milliseconds(33);
// How long the bytes that take and give back the screen may wait for a
// terminal that has stopped reading, before the program goes on without them.
constexpr auto LAST_WRITE_TIME = std::chrono::seconds(1);
// How long a report stays on the terminal's last line.
constexpr auto NOTICE_TIME = std::chrono::seconds(4);

// Leaves the terminal as the shell expects it: attributes reset, cursor
// shown, back from the alternate screen.
constexpr char RESTORE[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
// Ends whatever a write cut short: a string (a sixel or kitty image) by its
// terminator, an escape sequence or a UTF-8 character by the escape itself.
constexpr char CLOSE_SEQUENCE[] = "\x1b\\";
constexpr char EMERGENCY_RESTORE[] = "\x1b\\\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char TAKE_SCREEN[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
// Kitty keeps every image it was sent until told to drop them.
constexpr char KITTY_DROP_IMAGES[] = "\x1b_Ga=d,q=2\x1b\\";

// The largest canvas the picture is drawn on, in pixels: four times the 4:3
// shape each way. A larger one shows nothing more of a 320 x 200 frame, and
// what chafa holds grows with it, so a larger terminal gets the picture at
// this size, from the top left (with kitty graphics the terminal scales it
// up to the cells). Symbols count as chafa works them out, 8 x 8 pixels a cell.
constexpr int MAX_CANVAS_WIDTH = 4 * SHAPE_WIDTH;
constexpr int MAX_CANVAS_HEIGHT = 4 * SHAPE_HEIGHT;
constexpr int SYMBOL_CELL_PIXELS = 8;

struct TermSize {
  int columns = 80;
  int rows = 24;
  int pixel_width = 0;  // of the whole window, 0 when the terminal does not say
  int pixel_height = 0;
  bool operator==(const TermSize&) const = default;
};

TermSize QueryTermSize(int fd) {
  TermSize size;
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    size.columns = ws.ws_col;
    size.rows = ws.ws_row;
    size.pixel_width = ws.ws_xpixel;
    size.pixel_height = ws.ws_ypixel;
  }
  return size;
}

// Whether `a` and `b` are one terminal (a tty and its other names).
bool SameTerminal(int a, int b) {
  struct stat sa {}, sb {};
  if (!isatty(a) || !isatty(b) || fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
  return S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) && sa.st_rdev == sb.st_rdev;
}

// Whether `bytes` end inside a device attributes answer, ESC [ ? with
// attributes and semicolons so far, or are one: then `start` is where it begins.
bool InAnswer(std::string_view bytes, std::size_t& start) {
  start = bytes.rfind('\x1b');
  if (start == std::string_view::npos) return false;
  const std::string_view tail = bytes.substr(start);
  const std::string_view lead = tail.substr(0, 3);
  if (std::string_view("\x1b[?").substr(0, lead.size()) != lead) return false;
  const std::size_t other = tail.find_first_not_of("0123456789;", 3);
  return other == std::string_view::npos || (other == tail.size() - 1 && tail.back() == 'c');
}

// Whether the terminal draws sixel graphics, in its own answer to the
// primary device attributes request (ESC [ c), where attribute 4 says so:
// its name cannot tell, as xterm has them only when it plays a VT340 and
// keeps TERM=xterm all the same. Keys typed before the answer are put in
// `typed`, in order, for the key reader to deliver first; those after it
// stay in the terminal for the key reader to read. A terminal that
// does not answer in time is taken to have none (an answer that comes later
// is a sequence the key parser drops); one that has begun to answer is given
// a little longer to finish.
bool AnswersWithSixels(int in_fd, int out_fd, std::vector<KeyInput>& typed) {
  constexpr auto ANSWER_TIME = std::chrono::milliseconds(300);
  constexpr auto ANSWER_END_TIME = std::chrono::milliseconds(1000);
  constexpr char ASK[] = "\x1b[c";
  if (write(out_fd, ASK, sizeof ASK - 1) != static_cast<ssize_t>(sizeof ASK - 1)) return false;
  const auto asked = std::chrono::steady_clock::now();
  std::string seen;
  std::size_t start = 0;
  bool answered = false;
  while (!answered) {
    const bool answering = InAnswer(seen, start);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        asked + (answering ? ANSWER_END_TIME : ANSWER_TIME) - std::chrono::steady_clock::now());
    pollfd ready = {in_fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
    char byte;
    if (read(in_fd, &byte, 1) != 1) break;
    seen += byte;
    answered = byte == 'c' && InAnswer(seen, start);
  }
  // What came before the answer was typed; a piece of one cut off by the
  // deadline was not.
  const std::size_t typed_ahead = answered || InAnswer(seen, start) ? start : seen.size();
  KeyParser parser;
  parser.Feed({reinterpret_cast<const std::uint8_t*>(seen.data()), typed_ahead}, typed);
  parser.Flush(typed);
  if (!answered) return false;
  std::string_view attributes = std::string_view(seen).substr(start + 3);
  attributes.remove_suffix(1);  // the c
  while (!attributes.empty()) {
    const std::size_t end = std::min(attributes.find(';'), attributes.size());
    if (attributes.substr(0, end) == "4") return true;
    attributes.remove_prefix(std::min(end + 1, attributes.size()));
  }
  return false;
}

// The chafa side: what the terminal can show, and a canvas kept for the
// current size.
struct Renderer {
  ChafaTermInfo* term_info = nullptr;
  ChafaPixelMode pixel_mode = CHAFA_PIXEL_MODE_SYMBOLS;
  ChafaCanvasMode canvas_mode = CHAFA_CANVAS_MODE_TRUECOLOR;
  ChafaCanvas* canvas = nullptr;
  TermSize canvas_size;
  int canvas_columns = 0;
  int canvas_rows = 0;
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(pc::FRAME_BYTES * 4);

  Renderer() {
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

  ~Renderer() {
    if (canvas) chafa_canvas_unref(canvas);
    chafa_term_info_unref(term_info);
  }

  // Makes the canvas for `size` unless it is already there.
  void Fit(const TermSize& size) {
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
    canvas_columns = std::min(size.columns, MAX_CANVAS_WIDTH / SYMBOL_CELL_PIXELS);
    canvas_rows = std::min(size.rows, MAX_CANVAS_HEIGHT / SYMBOL_CELL_PIXELS);
    if (pixels && pixel_mode == CHAFA_PIXEL_MODE_SIXELS) {
      // Sixels are shown pixel for pixel: fewer cells make a smaller image.
      canvas_columns = std::min(canvas_columns, std::max(1, MAX_CANVAS_WIDTH / cell_width));
      canvas_rows = std::min(canvas_rows, std::max(1, MAX_CANVAS_HEIGHT / cell_height));
    }
    chafa_calc_canvas_geometry(SHAPE_WIDTH, SHAPE_HEIGHT, &canvas_columns, &canvas_rows, cell_ratio,
                               TRUE, FALSE);
    canvas_columns = std::max(canvas_columns, 1);
    canvas_rows = std::max(canvas_rows, 1);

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

  // The picture in the terminal's own bytes, drawn from the top left.
  void Picture(const pc::ScreenState& screen, std::string& out) {
    // The palette is expanded once, then each pixel is a lookup.
    std::array<std::array<std::uint8_t, 4>, 256> colours;
    const std::array<Rgb, 256> palette = ExpandPalette(screen.dac);
    for (int c = 0; c < 256; ++c) colours[c] = {palette[c].red, palette[c].green, palette[c].blue, 255};
    for (int i = 0; i < pc::FRAME_BYTES; ++i) std::memcpy(&rgba[i * 4], colours[screen.frame[i]].data(), 4);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pc::FRAME_WIDTH,
                                 pc::FRAME_HEIGHT, pc::FRAME_WIDTH * 4);
    GString* printed = chafa_canvas_print(canvas, term_info);
    // Kitty keeps every image sent; the last frame's is dropped first.
    if (pixel_mode == CHAFA_PIXEL_MODE_KITTY) out += KITTY_DROP_IMAGES;
    out += "\x1b[H";
    out.append(printed->str, printed->len);
    out += "\x1b[0m";
    g_string_free(printed, TRUE);
  }
};

// The text screen in the terminal's bytes: each line written whole from the
// top, the rest of the terminal cleared, the cursor put where DOS has it.
// Returns how many of the terminal's lines it takes.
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
  out += "\x1b[" + std::to_string(layout.cursor_line - first + 1) + ";" +
         std::to_string(layout.cursor_column + 1) + "H\x1b[?25h";
  return shown;
}

// `line` on the terminal's last line `row`, cut to fit `columns` and with any
// control character shown as '?', the cursor and attributes kept as they
// were; an empty `line` clears it.
void NoticeLine(const std::string& line, int row, int columns, std::string& out) {
  out += "\x1b" "7\x1b[" + std::to_string(row) + ";1H\x1b[0m\x1b[2K";  // DECSC: the cursor kept
  int shown = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const bool starts_character = (byte & 0xC0) != 0x80;
    if (starts_character && ++shown >= columns) break;  // the last column is left alone: no wrap
    out += byte < 0x20 || byte == 0x7F ? '?' : line[i];
  }
  out += "\x1b" "8";  // DECRC: and given back
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  // Draws on `out_fd`; keys from `in_fd`, parsed as a terminal's when
  // `in_is_terminal` (and then in raw mode), else taken as they come.
  TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal);
  ~TerminalFrontEnd() override;

  void Start(pc::Machine& machine) override;
  void Stop() override;
  void EmergencyRestore() override;
  void Suspend() override;
  void Resume() override;

 private:
  void RenderLoop();
  // Writes `bytes` as the terminal takes them; while it takes none, asks
  // `give_up` every so often. False when given up or the terminal has gone.
  bool Send(std::string_view bytes, const std::function<bool()>& give_up);
  bool Stopping();
  // Bytes written at the end, with `deadline` to get through.
  void SendLast(std::string_view bytes, std::chrono::steady_clock::time_point deadline);
  // The bytes that give the shell its screen back, appended to `out`.
  void GiveBackScreen(std::string& out);

  int in_fd_;
  int out_fd_;
  // The terminal opened again, non-blocking, for our writes: a terminal that
  // stops reading then holds no thread, and the shell's descriptor keeps its
  // own flags. -1 when it cannot be opened; out_fd_ is written then.
  int write_fd_ = -1;
  bool in_is_terminal_;
  pc::Machine* machine_ = nullptr;
  TtyMode tty_;
  KeyReader keys_;
  std::unique_ptr<Renderer> renderer_;
  std::thread render_thread_;
  std::mutex stop_mutex_;
  std::condition_variable stop_changed_;
  bool stopping_ = false;
  // The latest report, to show until `notice_until_`; under stop_mutex_.
  std::string notice_;
  std::chrono::steady_clock::time_point notice_until_;
  bool notice_changed_ = false;
  std::atomic<bool> output_failed_{false};
  // Held while the terminal is written: by the render thread for a frame,
  // by Stop, Suspend and Resume for the screen they give or take.
  std::mutex screen_mutex_;
  std::atomic<bool> suspend_asked_{false};  // the frame being sent gives way to a suspend
  bool suspended_ = false;      // the shell has the terminal until Resume
  bool redraw_ = false;         // the next frame draws the whole screen anew
  bool write_cut_ = false;      // a write was given up: the terminal may be mid-sequence
  bool holding_reports_ = false;   // standard error is this terminal, under our screen
  volatile bool screen_taken_ = false;  // the alternate screen is up
  bool stop_begun_ = false;     // the program's thread only
  bool stopped_ = false;        // under screen_mutex_
};

TerminalFrontEnd::TerminalFrontEnd(int in_fd, int out_fd, bool in_is_terminal)
    : in_fd_(in_fd), out_fd_(out_fd), in_is_terminal_(in_is_terminal) {}

TerminalFrontEnd::~TerminalFrontEnd() { Stop(); }

void TerminalFrontEnd::Start(pc::Machine& machine) {
  machine_ = &machine;
  renderer_ = std::make_unique<Renderer>();
  if (const char* name = ttyname(out_fd_)) {
    write_fd_ = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  const bool raw = in_is_terminal_ && tty_.EnterRaw(in_fd_);
  std::vector<KeyInput> typed_ahead;
  if (raw && renderer_->pixel_mode == CHAFA_PIXEL_MODE_SYMBOLS && SameTerminal(in_fd_, out_fd_) &&
      AnswersWithSixels(in_fd_, out_fd_, typed_ahead)) {
    renderer_->pixel_mode = CHAFA_PIXEL_MODE_SIXELS;
  }
  keys_.TypedAhead(std::move(typed_ahead));
  if (raw && tty_.SuspendCode() >= 0) keys_.SuspendOn(static_cast<std::uint8_t>(tty_.SuspendCode()));
  // Reports printed on standard error would land in the middle of the
  // emulated screen and vanish with it; they wait until the terminal is back.
  holding_reports_ = SameTerminal(out_fd_, STDERR_FILENO);
  if (holding_reports_) HoldReports();
  ShowReportsWith([this](const std::string& line) {
    {
      std::lock_guard lock(stop_mutex_);
      notice_ = line;
      notice_until_ = std::chrono::steady_clock::now() + NOTICE_TIME;
      notice_changed_ = true;
    }
    stop_changed_.notify_all();
  });
  screen_taken_ = true;
  SendLast(TAKE_SCREEN, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
  keys_.Start(machine, in_fd_, raw);
  render_thread_ = std::thread([this] { RenderLoop(); });
}

void TerminalFrontEnd::GiveBackScreen(std::string& out) {
  if (write_cut_) {
    // The terminal stopped reading in the middle of a frame. What it has
    // not read yet is an old picture: dropped, so the restore fits in. What
    // it has read may end inside an escape sequence or an image, which a
    // string terminator closes before the restore.
    write_cut_ = false;
    tcflush(write_fd_ >= 0 ? write_fd_ : out_fd_, TCOFLUSH);
    out += CLOSE_SEQUENCE;
  }
  if (renderer_->pixel_mode == CHAFA_PIXEL_MODE_KITTY) out += KITTY_DROP_IMAGES;
  out += RESTORE;
}

void TerminalFrontEnd::Stop() {
  if (stop_begun_ || !machine_) return;
  stop_begun_ = true;
  ShowReportsWith(nullptr);
  {
    std::lock_guard lock(stop_mutex_);
    stopping_ = true;
  }
  stop_changed_.notify_all();
  if (render_thread_.joinable()) render_thread_.join();
  keys_.Stop();
  std::lock_guard screen_lock(screen_mutex_);
  stopped_ = true;
  // The mode first: whatever becomes of the bytes below, the shell gets its
  // terminal back.
  tty_.Restore();
  const auto deadline = std::chrono::steady_clock::now() + LAST_WRITE_TIME;
  std::string out;
  // Suspended, the screen is given back already; the closing text is still due.
  if (screen_taken_ || suspended_) {
    screen_taken_ = false;
    GiveBackScreen(out);
    // The program has ended, so its thread (this one) may read the machine.
    pc::ScreenState screen;
    machine_->Capture(screen);
    out += FinalText(screen);
  }
  // Standard error is this terminal (that is why they were held), so the
  // reports go the same way as the text, after it, with the same deadline.
  if (holding_reports_) out += TakeHeldReports();
  holding_reports_ = false;
  SendLast(out, deadline);
  if (write_fd_ >= 0) close(write_fd_);
  write_fd_ = -1;
}

void TerminalFrontEnd::EmergencyRestore() {
  tty_.Restore();
  if (screen_taken_) {
    screen_taken_ = false;
    // Non-blocking when it can be: a fatal fault must not wait on a reader.
    const int fd = write_fd_ >= 0 ? write_fd_ : out_fd_;
    [[maybe_unused]] ssize_t n = write(fd, EMERGENCY_RESTORE, sizeof EMERGENCY_RESTORE - 1);
  }
}

void TerminalFrontEnd::Suspend() {
  // A frame held up by a terminal that reads slowly gives way at once.
  suspend_asked_ = true;
  std::lock_guard screen_lock(screen_mutex_);
  suspend_asked_ = false;
  if (!machine_ || stopped_ || suspended_) return;
  suspended_ = true;
  tty_.Suspend();
  std::string out;
  if (screen_taken_) {
    screen_taken_ = false;
    GiveBackScreen(out);
  }
  SendLast(out, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
}

void TerminalFrontEnd::Resume() {
  std::lock_guard screen_lock(screen_mutex_);
  if (!machine_ || stopped_) return;
  suspended_ = false;
  tty_.Resume();
  // After a SIGSTOP the shell has drawn on our screen: all of it is drawn again.
  screen_taken_ = true;
  redraw_ = true;
  SendLast(TAKE_SCREEN, std::chrono::steady_clock::now() + LAST_WRITE_TIME);
}

bool TerminalFrontEnd::Stopping() {
  std::lock_guard lock(stop_mutex_);
  return stopping_;
}

bool TerminalFrontEnd::Send(std::string_view bytes, const std::function<bool()>& give_up) {
  if (output_failed_) return false;
  // Without a descriptor of our own the shell's blocking one is written, in
  // pieces, each once the terminal says it will take some: a terminal that
  // stops reading can still catch a piece half written.
  const bool blocking = write_fd_ < 0;
  const int fd = blocking ? out_fd_ : write_fd_;
  constexpr std::size_t PIECE = 4096;
  constexpr int WAIT_MS = 100;
  while (!bytes.empty()) {
    bool wait = false;
    if (blocking) {
      pollfd ready = {fd, POLLOUT, 0};
      const int n = poll(&ready, 1, WAIT_MS);
      // On an error or a hang-up the write below says what went wrong.
      wait = n == 0 || (n < 0 && errno == EINTR);
    }
    if (!wait) {
      const ssize_t n = write(fd, bytes.data(), blocking ? std::min(bytes.size(), PIECE) : bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        // The terminal has gone (hung up, closed): nothing can be shown, so
        // the program ends the way it does on a broken pipe.
        output_failed_ = true;
        machine_->Break(pc::EXIT_CONSOLE_LOST);
        return false;
      }
      // Full: wait for room.
      pollfd room = {fd, POLLOUT, 0};
      poll(&room, 1, WAIT_MS);
    }
    if (give_up()) {
      write_cut_ = true;
      return false;
    }
  }
  return true;
}

void TerminalFrontEnd::SendLast(std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
  Send(bytes, [deadline] { return std::chrono::steady_clock::now() >= deadline; });
}

void TerminalFrontEnd::RenderLoop() {
  pc::ScreenState latest;
  pc::ScreenState screen;  // the newest screen that differs from the one before
  bool have_screen = false;
  bool screen_drawn = false;  // `screen` is on the terminal
  bool have_shown = false;    // something is on the terminal, of this size and mode
  TermSize shown_size;
  std::uint8_t shown_mode = 0;
  int rows_taken = 0;  // by the screen shown
  std::string notice_shown;  // on the last line now
  std::uint64_t serial = 0;
  std::string out;
  auto next_frame = std::chrono::steady_clock::now();
  for (;;) {
    machine_->RequestSnapshot();
    machine_->WaitSnapshot(serial, static_cast<int>(FRAME_INTERVAL.count()));
    if (machine_->LatestSnapshot(latest, &serial) && (!have_screen || !pc::SameScreen(latest, screen))) {
      screen = latest;
      have_screen = true;
      screen_drawn = false;
    }
    const TermSize size = QueryTermSize(out_fd_);
    // The latest report, on the last line while its time lasts.
    std::string notice;
    {
      std::lock_guard lock(stop_mutex_);
      notice_changed_ = false;
      if (std::chrono::steady_clock::now() < notice_until_) notice = notice_;
    }
    {
      std::lock_guard screen_lock(screen_mutex_);
      if (redraw_) {
        redraw_ = false;
        have_shown = false;
      }
      out.clear();
      // A new mode or a new size leaves nothing of the old picture standing.
      const bool whole = !have_shown || size != shown_size || screen.mode != shown_mode;
      // Suspended, the shell has the terminal: nothing is written until Resume.
      const bool draw = have_screen && !suspended_ && (!screen_drawn || whole);
      if (draw) {
        if (whole) out += "\x1b[0m\x1b[2J";
        if (screen.mode == pc::MODE_13H) {
          renderer_->Fit(size);
          out += "\x1b[?25l";
          renderer_->Picture(screen, out);
          rows_taken = renderer_->canvas_rows;
        } else {
          rows_taken = TextFrame(screen, size, out);
        }
        screen_drawn = true;
        shown_size = size;
        shown_mode = screen.mode;
      }
      // The report goes on the last line if the screen leaves it free; a
      // redraw may have cleared it.
      if ((draw || have_shown) && !suspended_ && rows_taken < size.rows &&
          (notice != notice_shown || (draw && !notice.empty()))) {
        NoticeLine(notice, size.rows, size.columns, out);
        notice_shown = notice;
      } else if (rows_taken >= size.rows) {
        notice_shown.clear();
      }
      if (!out.empty()) {
        const bool sent = Send(out, [this] { return Stopping() || suspend_asked_; });
        if (!sent && (Stopping() || output_failed_)) return;
        // Cut short by a suspend, it is drawn whole once the terminal is back.
        if (draw) have_shown = sent;
      }
    }
    next_frame += FRAME_INTERVAL;
    const auto now = std::chrono::steady_clock::now();
    if (next_frame < now) next_frame = now;
    std::unique_lock lock(stop_mutex_);
    if (stop_changed_.wait_until(lock, next_frame, [this] { return stopping_ || notice_changed_; }) && stopping_) {
      return;
    }
  }
}

std::unique_ptr<FrontEnd> Create(const Options& options, std::string& why_not) {
  const bool in_terminal = isatty(STDIN_FILENO);
  const bool out_terminal = isatty(STDOUT_FILENO);
  if (!out_terminal) {
    why_not = "standard output is not a terminal";
    return nullptr;
  }
  // Without a terminal type, or with the one that says the terminal can
  // only print line after line, nothing can be drawn in place.
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
    why_not = std::string(term == nullptr ? "TERM is not set" : *term == '\0' ? "TERM is empty" : "TERM is dumb") +
              ", so the terminal cannot be drawn in";
    return nullptr;
  }
  // Named, the terminal is wanted for keys too; under "auto" a file or pipe
  // on standard input still gives the keys, as with no display at all.
  if (options.display == "terminal" && !in_terminal) {
    why_not = "standard input is not a terminal";
    return nullptr;
  }
  return std::make_unique<TerminalFrontEnd>(STDIN_FILENO, STDOUT_FILENO, in_terminal);
}

}  // namespace

extern const Driver TERMINAL_DRIVER = {
    "terminal",
    "the terminal: text as text, mode 13h as a picture",
    "the terminal if standard output is one with a TERM other than dumb",
    Create,
};

}  // namespace frontend
