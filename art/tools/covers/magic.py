"""Magic Box: in Grandma's attic Theo jumps up in the box with the golden star, Ella cheers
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
@COVER.part("Theo", 434, 276, 146, 170)
def theo(c):
    # He stands deep in the box, so rising shows more of him but never his legs.
    figure(c, magic.THEO, BOX_X, FEET - 30 * BOX_SCALE, BOX_SCALE * 0.85, "cheer", "laugh")


@COVER.part("Front", 392, 362, 230, 146)
def front(c):
    box.box_front(c, BOX_X, FEET, BOX_SCALE)


@COVER.part("Sparkles", 424, 80, 194, 108)
def sparkles(c):
    x, y = COVER.to_page(400, 60)
    props.sparkles(c, [(x + 90, y + 200), (x + 300, y + 90), (x + 400, y + 210)], 40)
