#include "demo/demo.h"

#include "pc/dos.h"
#include "polygon/polygon.h"
#include "screen/mode13h.h"

std::uint64_t PolygonCount;

static constexpr std::uint32_t PASS_SECONDS = 10;

void ShowIntro() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("Hello & welcome to this, the fourth of my VGA programming tutorials\n");
  // 67 single horizontal lines of code page 437 underline the greeting.
  pc::Printf(
      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
      "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
      "\xC4\xC4\xC4\n\n");
  pc::Printf("This edition concerns it's self with drawing filled polygons.\n");
  pc::Printf("The process is quite simple and quite a fast routine can be developed.\n");
  pc::Printf("\nThe first routine uses the standard line algorithm developed in Tutorial 2\n");
  pc::Printf("The second uses an optimised line routine (written in assembler)\n");
  pc::Printf("\n\nI will draw polygons for 10 seconds and then let you know how many have\n");
  pc::Printf("been drawn. Please note that the number of polygons per second can vary greatly\n");
  // Exactly 80 columns and no newline: it fills its row and the next text starts below.
  pc::Printf("from one run to the next, so don't take these values as gospel.  Also note that ");
  pc::Printf("this is by no means the fastest polygon routine around, strive for more speed.\n");
  pc::Printf("It should be easy to improve.");
  pc::Printf("\n\nTake a look.....\n");
  pc::ReadKey();
}

// One timed pass: draw random triangles until the clock has moved on ten
// seconds, hold the picture, then report. The clock is read once a polygon
// and whole seconds are all it has, so a pass draws for more than nine
// seconds and at most ten, and the report divides by ten regardless.
template <void (*Fill)(const Vertex*, int, std::uint8_t)>
static void TimedPass() {
  pc::ReadKey();
  PolygonCount = 0;
  const std::uint32_t start = pc::Time();
  std::uint32_t now = start;
  while (now < start + PASS_SECONDS) {
    Vertex corner[3];
    for (Vertex& c : corner) {
      // Remainders of 319 and 199, so corners never reach the last column or row.
      c.x = static_cast<std::int16_t>(pc::Rand() % 319);
      c.y = static_cast<std::int16_t>(pc::Rand() % 199);
    }
    const auto colour = static_cast<std::uint8_t>(pc::Rand() % 256);
    Fill(corner, 3, colour);
    ++PolygonCount;
    now = pc::Time();
  }
  pc::ReadKey();
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("That's %llu polygons in 10 seconds", static_cast<unsigned long long>(PolygonCount));
  pc::Printf("\nAbout %llu polys per second", static_cast<unsigned long long>(PolygonCount / 10));
  pc::ReadKey();
}

// The caller has switched to mode 13h; each title is drawn at the top left
// and the triangles go over it. rand is never seeded, so every run draws the
// same triangles and the second pass carries on where the first stopped.
void RunBenchmark() {
  pc::Printf("Original line routine....");
  TimedPass<FillPolygon>();
  SetVideoMode(pc::MODE_13H);
  pc::Printf("Optimised line aglorithm....");
  TimedPass<FillPolygonFast>();
}

void ShowClosing() {
  SetVideoMode(pc::MODE_TEXT);
  pc::Printf("And there you have it!  Simple yet effective.\n\n");
  pc::Printf("HELP!  I don't know what to do for tutorial 5!  Help me out here!\n");
  pc::Printf("What would you like to see?  What areas of graphics programming interest you?\n\n");
  pc::Printf("Write to me at :  polygons@example.org\n\n");
  pc::Printf("             while (!MailConcerningTutorial5Recieved())\n");
  pc::Printf("             { \n");
  pc::Printf("                  PanicLots(); \n");
  pc::Printf("             }\n\n");
  pc::Printf("             BreathSighOfRelief(); \n");
  pc::Printf("             ProfuselyThankPersonWhoMadeSuggestion(); \n\n");
  pc::Printf("Well... not strictly true, I do have a few ideas, but I would still like some\ninput.");
  pc::Printf("\n\nUntil next time.....\n\n");
}

void DemoMain() {
  ShowIntro();
  SetVideoMode(pc::MODE_13H);
  RunBenchmark();
  ShowClosing();
}
