#include "frontend/window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "frontend/keys.h"
#include "frontend/none.h"
#include "frontend/screenshot.h"
#include "frontend/text_image.h"
#include "pc/cp437.h"

namespace frontend {

// ---- Keys ----

namespace {

// The keypad's digits and point, which type digits when Num Lock is on (they
// arrive as text then) and are the cursor block's keys when it is off.
Key KeypadKey(SDL_Keycode keycode, bool* found) {
  *found = true;
  switch (keycode) {
    case SDLK_KP_8: return Key::Up;
    case SDLK_KP_2: return Key::Down;
    case SDLK_KP_4: return Key::Left;
    case SDLK_KP_6: return Key::Right;
    case SDLK_KP_7: return Key::Home;
    case SDLK_KP_1: return Key::End;
    case SDLK_KP_9: return Key::PageUp;
    case SDLK_KP_3: return Key::PageDown;
    case SDLK_KP_0: return Key::Insert;
    case SDLK_KP_PERIOD: return Key::Delete;
    default: *found = false; return Key::Escape;
  }
}

bool NamedKey(SDL_Keycode keycode, Key* key) {
  switch (keycode) {
    case SDLK_UP: *key = Key::Up; return true;
    case SDLK_DOWN: *key = Key::Down; return true;
    case SDLK_LEFT: *key = Key::Left; return true;
    case SDLK_RIGHT: *key = Key::Right; return true;
    case SDLK_HOME: *key = Key::Home; return true;
    case SDLK_END: *key = Key::End; return true;
    case SDLK_PAGEUP: *key = Key::PageUp; return true;
    case SDLK_PAGEDOWN: *key = Key::PageDown; return true;
    case SDLK_INSERT: *key = Key::Insert; return true;
    case SDLK_DELETE: *key = Key::Delete; return true;
    case SDLK_F1: *key = Key::F1; return true;
    case SDLK_F2: *key = Key::F2; return true;
    case SDLK_F3: *key = Key::F3; return true;
    case SDLK_F4: *key = Key::F4; return true;
    case SDLK_F5: *key = Key::F5; return true;
    case SDLK_F6: *key = Key::F6; return true;
    case SDLK_F7: *key = Key::F7; return true;
    case SDLK_F8: *key = Key::F8; return true;
    case SDLK_F9: *key = Key::F9; return true;
    case SDLK_F10: *key = Key::F10; return true;
    case SDLK_F11: *key = Key::F11; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *key = Key::Enter; return true;
    case SDLK_ESCAPE: *key = Key::Escape; return true;
    case SDLK_BACKSPACE: *key = Key::Backspace; return true;
    case SDLK_TAB: *key = Key::Tab; return true;
    default: return false;
  }
}

}  // namespace

WindowKey WindowKeyDown(std::int32_t keycode, std::uint16_t modifiers) {
  using Action = WindowKey::Action;
  const bool ctrl = modifiers & KMOD_CTRL;
  const bool alt = modifiers & KMOD_ALT;
  if (keycode == SDLK_F12) return {Action::SCREENSHOT, {}};
  // Pause is Break on a PC keyboard when Ctrl is held; SDL reports both as Pause.
  if (keycode == SDLK_PAUSE) return {Action::BREAK, {}};
  if (alt && (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER)) return {Action::FULLSCREEN, {}};
  // Ctrl with a letter types its control code (Ctrl+C is 3, the break);
  // SDL sends no text for these, so they are read from the key itself.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    return {Action::INPUT, KeyInput::Code(static_cast<std::uint8_t>(keycode - SDLK_a + 1))};
  }
  Key key;
  if (NamedKey(keycode, &key)) return {Action::INPUT, KeyInput::Of(key)};
  bool keypad = false;
  key = KeypadKey(keycode, &keypad);
  if (keypad && !(modifiers & KMOD_NUM)) return {Action::INPUT, KeyInput::Of(key)};
  return {};
}

std::vector<std::uint8_t> TextCodes(std::string_view utf8) {
  std::vector<std::uint8_t> codes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) break;  // SDL hands over whole characters
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (c >= 0x20 && c < 0x7F) {
      codes.push_back(static_cast<std::uint8_t>(c));
      continue;
    }
    for (int code = 0x80; code <= 0xFF; ++code) {
      if (pc::Cp437Glyph(static_cast<std::uint8_t>(code)) == c) {
        codes.push_back(static_cast<std::uint8_t>(code));
        break;
      }
    }
  }
  return codes;
}

// ---- Picture placement ----

namespace {
constexpr int BOX_WIDTH = 320;   // the 4:3 shape of the 320 x 200 picture,
constexpr int BOX_HEIGHT = 240;  // each pixel 1.2 times taller than wide
}  // namespace

Box PictureBox(int width, int height) {
  const int scale = std::min(width / BOX_WIDTH, height / BOX_HEIGHT);
  int box_width, box_height;
  if (scale >= 1) {
    box_width = BOX_WIDTH * scale;
    box_height = BOX_HEIGHT * scale;
  } else if (width * 3 <= height * 4) {
    box_width = width;
    box_height = width * 3 / 4;
  } else {
    box_width = height * 4 / 3;
    box_height = height;
  }
  return {(width - box_width) / 2, (height - box_height) / 2, box_width, box_height};
}

// ---- The window ----

namespace {

constexpr Uint32 FRAME_INTERVAL_MS = 16;   // ~60 Hz: at most one snapshot a refresh
constexpr Uint32 CURSOR_PHASE_MS = 250;    // on, off: two blinks a second
constexpr int LARGEST_INITIAL_SCALE = 3;

// Colours as SDL_PIXELFORMAT_ARGB8888 holds them.
Uint32 Argb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0xFF000000u | Uint32{pc::DacTo8Bit(red)} << 16 | Uint32{pc::DacTo8Bit(green)} << 8 |
         pc::DacTo8Bit(blue);
}

// "vgapoly: mode 13h", "vgapoly: text mode": the program's name and what it shows.
std::string Title(const std::string& program, std::uint8_t mode) {
  return program + (mode == pc::MODE_13H ? ": mode 13h" : ": text mode");
}

class WindowFrontEnd final : public FrontEnd {
 public:
  // The console writer is the none front end's, and so is the reading of
  // standard input when it is a file or a pipe: its bytes are keys besides
  // the window's, and at its end every key wait passes, so a run with no
  // one at the keyboard goes to the end. A terminal there is left as it is,
  // cooked, and unread (a negative descriptor, which poll leaves alone):
  // the keys then come from the window.
  explicit WindowFrontEnd(std::string program)
      : program_(std::move(program)), console_(isatty(STDIN_FILENO) ? -1 : STDIN_FILENO, STDOUT_FILENO, false) {}
  ~WindowFrontEnd() override { Stop(); }

  // Brings SDL and the window up on the window's thread; false with the reason if it cannot.
  bool Open(std::string& why_not) {
    std::promise<std::string> opened;
    std::future<std::string> result = opened.get_future();
    thread_ = std::thread([this, &opened] { Run(opened); });
    why_not = result.get();
    if (!why_not.empty()) {
      thread_.join();
      return false;
    }
    return true;
  }

  void Start(pc::Machine& machine) override {
    console_.Start(machine);
    machine_.store(&machine);
  }

  // The window's thread looks at `stopping_` at least once a frame.
  void Stop() override {
    stopping_.store(true);
    if (thread_.joinable()) thread_.join();
    console_.Stop();
  }

  void Console(std::string_view cp437) override { console_.Console(cp437); }
  void ModeSet(std::uint8_t mode) override { console_.ModeSet(mode); }

 private:
  // Everything below runs on the window's thread.
  void Run(std::promise<std::string>& opened) {
    std::string why_not = Init();
    const bool ok = why_not.empty();
    if (!ok) Quit();
    opened.set_value(std::move(why_not));  // `opened` is gone after this
    if (!ok) return;
    Loop();
    Quit();
  }

  std::string Init() {
    // The program's own signal handling stays in charge of SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only the display servers that the environment names are tried (X11
    // first, as SDL itself prefers): a driver for a server that is not there
    // would print complaints of its own, or take over the console's screen.
    // SDL_VIDEODRIVER, when the user sets it, overrides these hints.
    std::string failures;
    for (const char* server : {"x11", "wayland"}) {
      const char* variable = std::strcmp(server, "x11") == 0 ? "DISPLAY" : "WAYLAND_DISPLAY";
      const char* value = std::getenv(variable);
      if (value == nullptr || *value == '\0') continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, server);
      if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        sdl_up_ = true;
        break;
      }
      failures += std::string(failures.empty() ? "" : "; ") + variable + "=" + value + ": " + SDL_GetError();
    }
    if (!sdl_up_) return "no display server reachable (" + failures + ")";

    SDL_Rect desktop{0, 0, BOX_WIDTH, BOX_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
    int scale = LARGEST_INITIAL_SCALE;
    while (scale > 1 && (BOX_WIDTH * scale > desktop.w || BOX_HEIGHT * scale > desktop.h)) --scale;

    window_ = SDL_CreateWindow(Title(program_, pc::MODE_TEXT).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               BOX_WIDTH * scale, BOX_HEIGHT * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return std::string("cannot open a window: ") + SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) return std::string("cannot draw in the window: ") + SDL_GetError();
    frame_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       pc::FRAME_WIDTH, pc::FRAME_HEIGHT);
    text_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      TEXT_IMAGE_WIDTH, TEXT_IMAGE_HEIGHT);
    if (frame_texture_ == nullptr || text_texture_ == nullptr) {
      return std::string("cannot make the window's picture: ") + SDL_GetError();
    }
    text_pixels_.resize(TEXT_IMAGE_PIXELS);
    SDL_StartTextInput();
    Render();
    return {};
  }

  void Quit() {
    if (scaled_texture_) SDL_DestroyTexture(scaled_texture_);
    scaled_texture_ = nullptr;
    if (text_texture_) SDL_DestroyTexture(text_texture_);
    if (frame_texture_) SDL_DestroyTexture(frame_texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    text_texture_ = frame_texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdl_up_) SDL_Quit();
    sdl_up_ = false;
  }

  void Loop() {
    std::uint64_t serial = 0;
    while (!stopping_.load()) {
      pc::Machine* machine = machine_.load();
      if (machine && quit_pending_) machine->Break(0);
      // One snapshot a refresh: asked for now, picked up after the wait.
      if (machine) machine->RequestSnapshot();
      const Uint32 deadline = SDL_GetTicks() + FRAME_INTERVAL_MS;
      for (;;) {
        const Sint32 left = static_cast<Sint32>(deadline - SDL_GetTicks());
        SDL_Event event;
        if (left <= 0 || !SDL_WaitEventTimeout(&event, left)) break;
        Handle(event);
        if (stopping_.load()) return;
      }
      if (machine && machine->LatestSnapshot(incoming_, &serial)) ShowIncoming();
      const bool cursor_now = (SDL_GetTicks() / CURSOR_PHASE_MS) % 2 == 0;
      if (cursor_now != cursor_on_) {
        cursor_on_ = cursor_now;
        if (have_screen_ && shown_.mode != pc::MODE_13H) {
          Upload(cursor_on_);
          dirty_ = true;
        }
      }
      if (dirty_) Render();
    }
  }

  // Makes the snapshot in `incoming_` the one shown, unless it already is.
  void ShowIncoming() {
    if (have_screen_ && pc::SameScreen(incoming_, shown_)) return;
    if (!have_screen_ || incoming_.mode != shown_.mode) SDL_SetWindowTitle(window_, Title(program_, incoming_.mode).c_str());
    shown_ = incoming_;
    have_screen_ = true;
    Upload(cursor_on_);
    dirty_ = true;
  }

  void Handle(const SDL_Event& event) {
    pc::Machine* machine = machine_.load();
    switch (event.type) {
      case SDL_QUIT:
        // Closing the window ends the program at once, as a break would.
        if (machine) {
          machine->Break(0);
        } else {
          quit_pending_ = true;
        }
        break;
      case SDL_WINDOWEVENT:
        dirty_ = true;
        break;
      case SDL_KEYDOWN: {
        const WindowKey key = WindowKeyDown(event.key.keysym.sym, event.key.keysym.mod);
        switch (key.action) {
          case WindowKey::Action::NOTHING:
            break;
          case WindowKey::Action::INPUT:
            if (!machine) break;
            if (key.input.is_key) {
              PressKey(*machine, key.input.key);
            } else {
              TypeCode(*machine, key.input.code);
            }
            break;
          case WindowKey::Action::SCREENSHOT:
            // A held key takes one. The window may be a refresh behind the
            // machine, so it catches up first and then saves what it shows:
            // the file and the window agree, and both are the screen now.
            if (event.key.repeat) break;
            if (machine && FreshScreen(*machine, incoming_, SCREENSHOT_WAIT_MS)) {
              ShowIncoming();
              Render();
            }
            if (have_screen_) SaveScreenshot(shown_);
            break;
          case WindowKey::Action::BREAK:
            if (machine) machine->Break(BREAK_STATUS);
            break;
          case WindowKey::Action::FULLSCREEN:
            if (!event.key.repeat) {
              fullscreen_ = !fullscreen_;
              SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
              dirty_ = true;
            }
            break;
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (machine) {
          for (std::uint8_t code : TextCodes(event.text.text)) TypeCode(*machine, code);
        }
        break;
      default:
        break;
    }
  }

  // The shown screen into its texture, the palette expanded once for the frame.
  void Upload(bool cursor_on) {
    void* pixels = nullptr;
    int pitch = 0;
    if (shown_.mode == pc::MODE_13H) {
      Uint32 colours[256];
      for (int i = 0; i < 256; ++i) {
        colours[i] = Argb(shown_.dac[i * 3], shown_.dac[i * 3 + 1], shown_.dac[i * 3 + 2]);
      }
      if (SDL_LockTexture(frame_texture_, nullptr, &pixels, &pitch) != 0) return;
      for (int y = 0; y < pc::FRAME_HEIGHT; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* source = shown_.frame.data() + y * pc::FRAME_WIDTH;
        for (int x = 0; x < pc::FRAME_WIDTH; ++x) row[x] = colours[source[x]];
      }
      SDL_UnlockTexture(frame_texture_);
      return;
    }
    DrawTextImage(shown_, text_pixels_);
    if (cursor_on) DrawTextCursor(shown_, text_pixels_);
    Uint32 colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = Argb(TEXT_COLOURS[i][0], TEXT_COLOURS[i][1], TEXT_COLOURS[i][2]);
    if (SDL_LockTexture(text_texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < TEXT_IMAGE_HEIGHT; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      const std::uint8_t* source = text_pixels_.data() + y * TEXT_IMAGE_WIDTH;
      for (int x = 0; x < TEXT_IMAGE_WIDTH; ++x) row[x] = colours[source[x] & 0x0F];
    }
    SDL_UnlockTexture(text_texture_);
  }

  void Render() {
    dirty_ = false;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (have_screen_) {
      const Box box = PictureBox(width, height);
      const SDL_Rect target{box.x, box.y, box.width, box.height};
      SDL_Texture* picture = shown_.mode == pc::MODE_13H ? frame_texture_ : text_texture_;
      SDL_RenderCopy(renderer_, Sharpened(picture, box), nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
  }

  // The 4:3 box is never a whole multiple of the picture in both directions
  // (200 rows into 240 steps), and nearest-neighbour alone would make some
  // rows a pixel taller than others. So the picture is first blown up by
  // whole numbers to just above the box, sharp, and only that last fraction
  // is filtered: every pixel keeps the same size, with at most a one-pixel
  // blend along its edges.
  SDL_Texture* Sharpened(SDL_Texture* picture, const Box& box) {
    int width = 0, height = 0;
    if (SDL_QueryTexture(picture, nullptr, nullptr, &width, &height) != 0) return picture;
    const int x_scale = (box.width + width - 1) / width;
    const int y_scale = (box.height + height - 1) / height;
    if (box.width % width == 0 && box.height % height == 0) return picture;
    if (!SDL_RenderTargetSupported(renderer_)) return picture;
    const int scaled_width = width * x_scale, scaled_height = height * y_scale;
    if (scaled_texture_ == nullptr || scaled_width_ != scaled_width || scaled_height_ != scaled_height) {
      if (scaled_texture_) SDL_DestroyTexture(scaled_texture_);
      scaled_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          scaled_width, scaled_height);
      if (scaled_texture_ == nullptr) return picture;
      SDL_SetTextureScaleMode(scaled_texture_, SDL_ScaleModeLinear);
      scaled_width_ = scaled_width;
      scaled_height_ = scaled_height;
    }
    if (SDL_SetRenderTarget(renderer_, scaled_texture_) != 0) return picture;
    SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return scaled_texture_;
  }

  const std::string program_;
  NoneFrontEnd console_;
  std::thread thread_;
  std::atomic<pc::Machine*> machine_{nullptr};
  std::atomic<bool> stopping_{false};

  // The window's thread only.
  bool sdl_up_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_texture_ = nullptr;
  SDL_Texture* text_texture_ = nullptr;
  SDL_Texture* scaled_texture_ = nullptr;  // the whole-number blow-up that Sharpened filters
  int scaled_width_ = 0;
  int scaled_height_ = 0;
  pc::ScreenState incoming_;
  pc::ScreenState shown_;
  bool have_screen_ = false;
  bool quit_pending_ = false;
  bool fullscreen_ = false;
  bool dirty_ = true;
  bool cursor_on_ = true;  // the text cursor's blink phase
  std::vector<std::uint8_t> text_pixels_;
};

}  // namespace

std::unique_ptr<FrontEnd> CreateWindow(const Options& options, std::string& why_not) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    why_not = "no display server (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  auto window = std::make_unique<WindowFrontEnd>(options.program);
  if (!window->Open(why_not)) return nullptr;
  return window;
}

}  // namespace frontend
