// Help screens (one per game and one per help topic), the topic headers and
// the quick-reference picture, all with real text set by Pango.
#include <algorithm>
#include <cctype>

#include "Art.h"

namespace art {

namespace {

// Builds the help pictures and queues them as jobs. AddHelpJobs joins a heading and a text from
// the tables into one string of Pango markup, and Page sets that string as large as the paper
// allows. KeyPage calls Page first and starts its key table at the bottom that Page returns. The
// tables are looked up by position, so their order is part of the data. Topic headers are drawn by
// DrawHeading, and game file names come from GameSlug.
constexpr int kPageW = 460, kPageH = 380;
// Shown at this size on every screen from 640 x 480 up.
constexpr int kQuickReferenceW = 560, kQuickReferenceH = 250;

// Added to the end of a game's text when its entry in kGameTable is not Playable. The two leading
// newlines leave a blank line after the rules.
const char *const kNotYet =
    "\n\n<i>This version plays FreeCell and Klondike; this game is listed for a later version.</i>";

// One entry per game, found by game number. The array below has kGameCount places: too many
// entries will not compile, but too few will, leaving null pointers at the end that must not reach
// the string joining in AddHelpJobs. Whoever adds or moves a game has to keep both lists in step.
struct GameHelp {
  // Read as markup, so a literal ampersand or less-than sign must be written as an entity.
  const char *text;  // Pango markup
};

// Indexed like the game menu.
const GameHelp kGameHelp[kGameCount] = {
    {"<b>Goal:</b> squeeze the whole deck into a single pile.\n\n"
     "Deal the cards face up in a row. A card may go onto its left neighbour or onto the card three places "
     "to its left when they share a suit or a rank; the pile it lands on moves with it."},
    {"<b>Goal:</b> build the four foundations up by suit from ace to king.\n\n"
     "All cards are dealt face up into thirteen columns of four, with kings moved to the bottom of their "
     "columns. Move one top card at a time onto a card one rank higher, whatever its suit. An empty column "
     "stays empty."},
    {"<b>Goal:</b> build the foundations up by suit from the aces.\n\n"
     "The aces start on the foundations and the rest lie face up in eight rows. Move one top card at a time "
     "onto a card one rank higher of any suit. Any card may go into an empty row."},
    {"<b>Goal:</b> move every card to the foundations.\n\n"
     "The aces build up by suit; when a suit's king is free it starts a second foundation built down. "
     "Columns build up or down in the same suit, one card at a time."},
    {"<b>Goal:</b> build the foundations up from the aces, regardless of suit.\n\n"
     "Eight fans of three take the rest of the deck; kings go to the bottom. Build down on the fans regardless "
     "of suit. Three reserve piles take cards from the stock."},
    {"<b>Goal:</b> build eight foundations up by suit from the aces.\n\n"
     "Two decks are dealt into twelve columns of four. Move one top card at a time onto a card one rank "
     "higher of the same suit; any card may fill an empty column. The stock deals one card at a time."},
    {"<b>Goal:</b> build all four foundations up to the kings.\n\n"
     "The foundations start with an ace, a two, a three and a four and build up in steps of one, two, three "
     "and four. Each card from the stock goes to a foundation or one of four waste piles."},
    {"<b>Goal:</b> build the foundations up by suit from a starting rank.\n\n"
     "A reserve of thirteen cards feeds four columns built down in alternating colours. The stock is dealt "
     "three at a time, again and again. The score counts every card played home."},
    {"<b>Goal:</b> put every card in its place before the fourth king shows.\n\n"
     "Twelve piles stand for the hours with a thirteenth in the middle. Turn a card and put it under the pile "
     "of its rank, then turn the top card of that pile, and so on round the clock."},
    {"<b>Goal:</b> build the foundations up by suit.\n\n"
     "Eight columns of six and eight free cells, four of them filled. Build down in the same suit; only "
     "kings fill an empty column."},
    {"<b>Goal:</b> move all 52 cards to the four foundations, each built up by suit from ace to king.\n\n"
     "<b>The table:</b> every card lies face up in eight columns. The four <b>free cells</b> at the top each "
     "hold one card.\n\n"
     "<b>Moves:</b> a top card can go onto a card one rank higher of the other colour, into a free cell, into "
     "an empty column, or home to its foundation. A run in alternating colours moves as a group when the free "
     "cells and empty columns leave room for it.\n\n"
     "<b>Tip:</b> empty columns are worth more than free cells; keep them open. Nearly every deal can be won."},
    {"<b>Goal:</b> build the foundations up by suit from the aces.\n\n"
     "Seven columns grow from one to seven cards, only the top card face up. Build down in alternating "
     "colours; only a king fills an empty column. The stock is turned three cards at a time."},
    {"<b>Goal:</b> move all 52 cards to the four foundations, each built up by suit from ace to king.\n\n"
     "<b>The table:</b> seven columns of one to seven cards, the top card of each face up. The rest form the "
     "<b>stock</b>.\n\n"
     "<b>Moves:</b> build the columns down in alternating colours, one card or a whole face-up run at a "
     "time. Only a king, or a run starting with a king, fills an empty column. A face-down card that comes "
     "free turns over by itself.\n\n"
     "<b>Stock:</b> click it, or press Space, to deal three cards onto the waste. When the stock is empty, "
     "click the round arrow to turn the waste back over, as often as you like."},
    {"<b>Goal:</b> pair off every card.\n\n"
     "Twenty-five cards lie in a five by five grid. Remove two cards of the same rank that touch, across or "
     "corner to corner, then close the gaps and fill the grid from the stock."},
    {"<b>Goal:</b> the highest score you can make.\n\n"
     "Place each card in turn anywhere in a five by five grid. Every row and every column scores as a poker "
     "hand: pairs, straights, flushes and better. The game ends when the grid is full."},
    {"<b>Goal:</b> remove every card of the pyramid.\n\n"
     "Remove two free cards whose ranks add up to 13; a king goes alone. A card is free when no card covers "
     "it. Turn cards from the stock to find partners."},
    {"<b>Goal:</b> build four runs of thirteen, king down to ace, in suit.\n\n"
     "Seven columns, some cards face down. Move any face-up card, with everything on it, onto a card one "
     "rank higher of the same suit. Only kings fill an empty column."},
    {"<b>Goal:</b> build eight runs from king to ace in suit, with two decks.\n\n"
     "Ten columns build down regardless of suit, but only runs in one suit move together. Each deal from "
     "the stock adds a card to every column."},
    {"<b>Goal:</b> build the foundations up by suit from the aces.\n\n"
     "Seventeen fans of three and one single card. Build down on the fans in suit. Twice you may gather and "
     "shuffle the fans, and once you may draw one covered card."},
    {"<b>Goal:</b> build eight foundations, up from the aces and down from the kings.\n\n"
     "Two decks fill six columns of four and an eight-card reserve. Columns build up or down by suit; "
     "the stock deals four cards onto the columns and may be dealt again twice."},
    {"<b>Goal:</b> build the foundations up by suit from the aces.\n\n"
     "Seven columns of three, the top cards face up. Build down in alternating colours. The stock deals one "
     "card at a time, with no second pass."},
    {"<b>Goal:</b> build the foundations up by suit from the aces.\n\n"
     "All cards lie face up in ten columns. Build down in the same colour, moving one card at a time; any "
     "card may go into an empty column."},
    {"<b>Goal:</b> build the foundations up by suit from the aces.\n\n"
     "Like Klondike, but there is no stock: every card is dealt into seven columns. Any face-up card moves "
     "with all the cards on it, wherever they are in order."},
};

// Describes one help topic. The title does three jobs: it is the text of the header picture, the
// heading of the page and the source of both file names, so rewording it renames the pictures.
struct Topic {
  // The title is put into markup unescaped, so it must not contain an ampersand or a less-than
  // sign. The symbol goes into the round badge of the header.
  const char *title, *symbol;
  uint32_t colour;
  const char *text;  // Pango markup; empty for the game page of row 0
};

// Help topic rows: row 0 shows the current game's page.
const Topic kTopics[] = {
    {"How to Play", "\u2660", 0x2E8B57, ""},
    {"Mouse and Cards", "\u261B", 0x2F6FD6,
     "<b>Drag</b> a face-up card, or a run of them, onto the pile where it should go. The pile it will land "
     "on lights up before you let go.\n\n"
     "<b>Throw:</b> let go while the card is still moving and it flies on to the pile it was heading for.\n\n"
     "<b>Double-click</b> a card to send it to its best place, a foundation first.\n\n"
     "<b>Help yourself:</b> cards that are safe to play go to the foundations by themselves. Show Playable "
     "Cards in the Options menu lights up every card that can move.\n\n"
     "<b>Undo</b> as many moves as you like from the Edit menu or with BackSpace; Redo brings them back."},
    {"Music and Sound", "\u266B", 0x7B4BB7,
     "<b>Sound effects</b> play as you shuffle, drop and fly cards. Turn them on or off with Sound in the "
     "Options menu.\n\n"
     "<b>Music:</b> press <b>M</b> to start the next song of your playlist. Songs go in the Music folder of "
     "your TAV folder; MIDI, MOD and other module files play.\n\n"
     "Music can pause while TAV is in the background and carries on when you come back."},
    {"Keyboard", "\u2328", 0xB7791F,
     "Keys work while the table has the focus. A lit card stays lit while you hold its key down."},
    {"Buttons and Score", "\u2605", 0xD4452A,
     "<b>Deal</b> (top right, before your first move) gives you a fresh deal at once.\n\n"
     "<b>Give Up</b> (after your first move) ends this deal and deals the next; TAV asks first.\n\n"
     "<b>Help</b> opens this window.\n\n"
     "<b>Score box:</b> counts the cards on the foundations; all 52 win the deal. Click it to see your "
     "statistics.\n\n"
     "<b>Round arrow:</b> on an empty Klondike stock, click it to turn the waste back over."},
    {"Statistics", "\u2211", 0x0F766E,
     "TAV keeps a record of every game for you: wins and losses, the current streak, your best and worst "
     "streaks, the quickest win, the average score, the average time and the total time played.\n\n"
     "The record shows after each game, from the Statistics menu, or when you click the score box.\n\n"
     "The clock runs only while you play: it stops when you leave TAV alone for a few seconds or switch to "
     "another window.\n\n"
     "Deals won with a little help are counted apart from clean wins."},
    {"Backgrounds and Options", "\u2699", 0x475569,
     "<b>Background</b> (Options menu): choose a pattern, a colour gradient or a picture for the table, or "
     "let TAV pick a new one at random for every deal.\n\n"
     "<b>Preferences</b> (Options menu): pick one of seven window sizes (the cards grow with the window), "
     "play left- or right-handed, and choose whether to see the statistics after each game, the score and "
     "the playable cards.\n\n"
     "Your choices, statistics and the deal in progress are kept from one session to the next."},
};
// Taken from the array itself, so a new row at the end gets its pictures without further changes.
// Inserting one before the keyboard topic also means changing the row number tested in
// AddHelpJobs.
constexpr int kTopicCount = int(sizeof kTopics / sizeof kTopics[0]);

// One line of the key table: the label on the key cap and what the key does. KeyPage draws both
// without switching markup on.
struct KeyRow {
  const char *key, *action;
};
// Drawn from top to bottom in this order. Nine rows, 27 apart, need y + 8 * 27 + 20 to stay within
// 372 on a page 380 high, so the first row must start at y 136 or higher up, and the text above
// must end by 120. Another row lowers that limit by 27.
const KeyRow kKeys[] = {
    {"BackSpace", "undo the last move"},
    {"Space", "deal from the stock"},
    {"A or 1", "light up the aces"},
    {"2 \u2026 9", "light up that rank"},
    {"0", "light up the tens"},
    {"J  Q  K", "light up jacks, queens or kings"},
    {"S  C  D  H", "light up a suit"},
    {"M", "play the next song"},
    {"Ctrl+Z", "minimise the window"},
};

// A help page: warm paper, a thin frame, and the text set as large as fits.
// Returns the bottom of the text.
double Page(Canvas &c, const std::string &markup) {
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, 0xFFFDF7, 0xF6F0E2);
  // The half-unit offsets centre the 1-wide line on whole pixels; on whole coordinates it would be
  // smeared over two.
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  SetColor(cr, 0xC9B98F);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  TextStyle t;
  t.font = "DejaVu Sans";
  // The largest size tried. The loop below goes down by half a unit until the text is at most h -
  // 30 high, which is 350 on a 380 page. It gives up at 8, so a very long text may still be too
  // tall there.
  t.px = 15;
  t.color = 0x27251F;
  t.markup = true;
  // The wrap width leaves 18 on both sides, 424 on a page 460 wide. It is set before the loop
  // because the height measured there depends on where the lines break.
  t.width = int(w - 36);
  t.lineSpacing = 1;
  while (t.px > 8 && MeasureText(cr, markup, t).height > h - 30) t.px -= 0.5;
  // Adds the top margin of 14 to the drawn height, so the result is a y position on the page and
  // not a height. KeyPage depends on that.
  return 14 + DrawText(cr, markup, 18, 14, t, {12, 8, w - 24, h - 16}).height;
}

// Draws an ordinary page and then the key table beneath its text. Page has to come first, both
// because it paints the paper over the whole canvas and because its result tells where the table
// may begin. The longer the introduction, the lower the table starts.
void KeyPage(Canvas &c, const std::string &markup) {
  cairo_t *cr = c.cr();
  // Leaves 16 units between the last line of text and the first row.
  double y = Page(c, markup) + 16;
  TextStyle key;
  key.font = "DejaVu Sans Mono Bold";
  key.px = 14;
  key.color = 0x7A4A0A;
  TextStyle action;
  action.px = 14;
  action.color = 0x27251F;
  // The same lower edge as the panel that Page gives its text: 8 + (h - 16) is h - 8.
  const double bottom = c.height() - 8;
  for (const KeyRow &row : kKeys) {
    // The key cap starts 2 above the top of the text and is 22 high. Rows step by 27, so 5 units
    // of paper show between caps.
    RoundRect(cr, 18, y - 2, 110, 22, 5);
    SetColor(cr, 0xF1E3C2);
    cairo_fill(cr);
    // A row near the foot gets a panel no taller than the space left: with bottom at 372 and y at
    // 355, it is min(22, 372 - 353) = 19. The literal is written 22.0 because std::min needs both
    // arguments to have the same type.
    const double rowHeight = std::min(22.0, bottom - (y - 2));
    DrawText(cr, row.key, 26, y, key, {18, y - 2, 110, rowHeight});
    // The action's panel runs from x 134 to 10 short of the right edge, clear of the cap, which
    // ends at 128.
    DrawText(cr, row.action, 142, y, action, {134, y - 2, c.width() - 144.0, rowHeight});
    y += 27;
  }
}

// Two panels of short lines; the text is set as large as lets every panel
// hold all of it.
void QuickReference(Canvas &c) {
  // Paints the green ground and the title, finds one text size that suits both lists, and draws
  // the two panels last. The lists share the style b, so they come out in the same size even when
  // one of them is much shorter.
  cairo_t *cr = c.cr();
  const double w = c.width(), h = c.height();
  cairo_rectangle(cr, 0, 0, w, h);
  FillVertical(cr, 0, h, 0x1F5A3C, 0x123826);
  TextStyle title;
  title.font = "DejaVu Serif Bold";
  title.px = 24;
  title.color = 0xFFE9A8;
  DrawTextCentred(cr, "Quick Reference", w / 2, 26, title);
  const char *const mouse =
      "<b>Drag</b> a card or a run to move it\n"
      "<b>Let go moving</b> to throw it\n"
      "<b>Double-click</b> to send it home\n"
      "<b>Click the stock</b> to deal\n"
      "<b>Click the score</b> for statistics\n"
      "<b>Deal / Give Up</b> for a new deal\n"
      "<b>Help</b> for the rules";
  const char *const keys =
      "<b>BackSpace</b>  undo\n"
      "<b>Space</b>  deal from the stock\n"
      "<b>A 2\u20269 0 J Q K</b>  light up a rank\n"
      "<b>S C D H</b>  light up a suit\n"
      "<b>M</b>  next song\n"
      "<b>Ctrl+Z</b>  minimise";
  // The panels start at y 50. At 560 x 250 they are 256 wide and 184 high, which leaves 16 below.
  // bodyTop is the distance from a panel's top to its list, 84 - 50 = 34, and makes room for the
  // heading.
  const double panelW = w / 2 - 24, panelH = h - 66, bodyTop = 84 - 50, margin = 12;
  TextStyle b;
  b.font = "DejaVu Sans";
  b.px = 13;
  b.color = 0x27251F;
  b.markup = true;
  // Whole units, since this is the wrap width: 256 less a margin of 12 on each side gives 232.
  b.width = int(panelW - 2 * margin);
  b.lineSpacing = 2;
  // Tells whether a list fits at the current size. It captures b by reference, so it sees each
  // reduction made by the loop below; a copy would give the same answer for ever. The height limit
  // is 184 - 34 - 12 = 138.
  auto fits = [&](const char *body) {
    const Extent e = MeasureText(cr, body, b);
    // The width is tested as well, because wrapping cannot shorten a single word that is wider
    // than the panel.
    return e.width <= b.width && e.height <= panelH - bodyTop - margin;
  };
  while (b.px > 8 && !(fits(mouse) && fits(keys))) b.px -= 0.5;
  // Draws one panel with its heading and list. It also refers to b, so it must be called after the
  // loop has settled the size, and with the path empty.
  auto column = [&](double x, const char *heading, const char *body) {
    RoundRect(cr, x, 50, panelW, panelH, 10);
    SetColor(cr, 0xFFFDF7);
    cairo_fill(cr);
    // Half a margin in from the panel's edge all round. The text itself starts a full margin in,
    // so it has 6 units to spare on the left.
    const Panel inside{x + margin / 2, 50 + margin / 2, panelW - margin, panelH - margin};
    TextStyle hs;
    hs.font = "DejaVu Sans Bold";
    hs.px = 15;
    hs.color = 0x1F5A3C;
    DrawText(cr, heading, x + margin, 58, hs, inside);
    DrawText(cr, body, x + margin, 50 + bodyTop, b, inside);
  };
  column(16, "Mouse", mouse);
  // The left panel ends at 16 + 256 = 272 and this one runs from 288 to 544, so the gap between
  // them and both outer margins are 16.
  column(w / 2 + 8, "Keys", keys);
}

}  // namespace

// Appends a page for each game, a header for each topic, a page for each topic but the first, and
// the quick reference. The pages are queued with the flag false, as they paint their whole canvas;
// the headers have it true, as DrawHeading leaves bare ground around its shapes.
void AddHelpJobs(std::vector<Job> &jobs) {
  for (int g = 0; g < kGameCount; ++g) {
    // Starting with a std::string makes the plus signs join text; two plain literals cannot be
    // added. The same g picks the name, the rules and the Playable entry, so the three tables must
    // agree on the order of the games.
    std::string text = std::string("<span size=\"x-large\" weight=\"bold\">") + GameName(g) + "</span>\n\n" +
                       kGameHelp[g].text + (kGameTable[g].Playable() ? "" : kNotYet);
    // The lambda takes its own copy of text, because the local string is gone at the end of this
    // round of the loop.
    jobs.push_back({"help-" + GameSlug(g) + ".xpm", kPageW, kPageH, false, [text](Canvas &c) { Page(c, text); }});
  }
  for (int r = 0; r < kTopicCount; ++r) {
    // Spaces become dashes and letters lower case, so "Mouse and Cards" gives "mouse-and-cards".
    // This is simpler than Slug, which is private to its own file: punctuation is kept and double
    // spaces give double dashes, so titles should have neither.
    std::string slug;
    for (const char *p = kTopics[r].title; *p; ++p)
      slug += *p == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(*p)));
    const Topic topic = kTopics[r];
    // Row 0 gets a header too, although it has no page. At a height of 40 the badge has radius 17
    // and the title starts from a size of 24.8.
    jobs.push_back({"header-" + slug + ".xpm", kPageW, 40, true,
                    [topic](Canvas &c) { DrawHeading(c, topic.title, topic.colour, topic.symbol); }});
    // Row 0 has an empty text, since its place is taken by the page of the current game; a page
    // made from it would show a heading and nothing else.
    if (r > 0) {
      std::string text = std::string("<span size=\"x-large\" weight=\"bold\">") + topic.title + "</span>\n\n" +
                         topic.text;
      // Row 3 is the keyboard topic, the one page with a key table. The number must follow if the
      // rows of kTopics are rearranged.
      const bool keys = r == 3;
      jobs.push_back({"help-topic-" + slug + ".xpm", kPageW, kPageH, false, [text, keys](Canvas &c) {
                        if (keys)
                          KeyPage(c, text);
                        else
                          Page(c, text);
                      }});
    }
  }
  jobs.push_back({"quick-reference.xpm", kQuickReferenceW, kQuickReferenceH, false, QuickReference});
}

}  // namespace art
