"""Magic Box: in Grandma's attic Theo pops up out of the box with the golden star, Ella cheers
and Grandma smiles; sparkles rise from the box."""

from stories import magic
from talvani_art import dreamland, magic_box as box, props
from talvani_art.figure import figure

from .cover import Cover

COVER = Cover("box", 0, 150, 2048)
FEET = magic.G + 40
BOX_X = 1080
BOX_SCALE = 1.0


@COVER.scene
def scene(c):
    dreamland.attic(c)
    dreamland.trunk(c, 250, magic.G - 40, 380, 200)
    figure(c, magic.ELLA, 620, FEET + 20, 1.0, "cheer", "laugh", facing="right")
    figure(c, magic.GRANDMA, 1620, FEET, 1.0, "stand", "happy", facing="left")
    box.box_back(c, BOX_X, FEET, BOX_SCALE, lid="open")


# Theo's picture ends well inside the box, so its lower edge stays behind the front board
# however high he pops up.
@COVER.part("Theo", 436, 196, 142, 264)
def theo(c):
    sx, sy = box.seat(BOX_X, FEET, BOX_SCALE)
    figure(c, magic.THEO, sx, sy, BOX_SCALE * 0.85, "sit_wave", "laugh")


@COVER.part("Front", 392, 362, 230, 146)
def front(c):
    box.box_front(c, BOX_X, FEET, BOX_SCALE)


@COVER.part("Sparkles", 424, 80, 194, 108)
def sparkles(c):
    x, y = COVER.to_page(400, 60)
    props.sparkles(c, [(x + 90, y + 200), (x + 300, y + 90), (x + 400, y + 210)], 40)
