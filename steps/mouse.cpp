#include "steps/mouse.h"

#include <algorithm>
#include <cstdint>

#include "pc/dos.h"
#include "steps/layout.h"

namespace steps {

namespace {

// The driver's services, by AX.
constexpr std::uint16_t RESET = 0x0000;
constexpr std::uint16_t SHOW = 0x0001;
constexpr std::uint16_t HIDE = 0x0002;
constexpr std::uint16_t STATE = 0x0003;
constexpr std::uint16_t MOVE_TO = 0x0004;
constexpr std::uint16_t RELEASES = 0x0006;
constexpr std::uint16_t RANGE_ACROSS = 0x0007;
constexpr std::uint16_t RANGE_DOWN = 0x0008;

int Signed(std::uint16_t reg) { return static_cast<std::int16_t>(reg); }
std::uint16_t Register(int value) { return static_cast<std::uint16_t>(std::clamp(value, -32768, 32767)); }

// Rounds toward minus infinity, as the grid's cells run left of 0 and above it too.
int FloorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool ResetMouse() { return pc::MouseInterrupt({RESET}).ax == 0xFFFF; }

void ShowMouse() { pc::MouseInterrupt({SHOW}); }

void HideMouse() { pc::MouseInterrupt({HIDE}); }

void FreeMouse() {
  pc::MouseInterrupt({RANGE_ACROSS, 0, 0x8000, 0x7FFF});
  pc::MouseInterrupt({RANGE_DOWN, 0, 0x8000, 0x7FFF});
}

void PutMouse(int x, int y) { pc::MouseInterrupt({MOVE_TO, 0, Register(x), Register(y)}); }

MouseState ReadMouse() {
  const pc::MouseRegisters r = pc::MouseInterrupt({STATE});
  return {Signed(r.cx), Signed(r.dx), r.bx};
}

Releases ReleasesOf(int button) {
  const pc::MouseRegisters r = pc::MouseInterrupt({RELEASES, static_cast<std::uint16_t>(button)});
  return {r.bx, Signed(r.cx), Signed(r.dx)};
}

int CellAcross(int mouse_x) { return FloorDivide(FloorDivide(mouse_x, 2), CELL); }

int CellDown(int mouse_y) { return FloorDivide(mouse_y - GRID_TOP, CELL); }

int MouseAcross(int cell_x) { return std::clamp((cell_x * CELL + CELL / 2) * 2, -32768, 32767); }

int MouseDown(int cell_y) { return std::clamp(GRID_TOP + cell_y * CELL + CELL / 2, -32768, 32767); }

}  // namespace steps
