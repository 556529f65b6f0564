"""Seeded invented names and sentences, short enough for the game's text blocks."""

SYLLABLES = ["ka", "ro", "mi", "ta", "zu", "len", "dor", "bra", "vel", "sh", "qu", "ix", "no", "pe", "gri",
             "sa", "tor", "um", "el", "fa", "wy", "ob", "har", "ne", "lo", "ki", "mar", "du", "sel", "tin"]
WORDS = ["the", "king", "sea", "cave", "stone", "light", "is", "north", "gone", "you", "must", "find", "a", "key",
         "old", "town", "hero", "ship", "bridge", "fire", "water", "wind", "earth", "rest", "here", "sleep",
         "we", "wait", "for", "crystal", "lost", "dark", "tower", "west", "of", "and", "in", "to", "go", "help"]


def name(rng, min_len=3, max_len=5):
    """A capitalised name of min_len..max_len letters."""
    target = rng.randint(min_len, max_len)
    text = ""
    while len(text) < target:
        text += rng.choice(SYLLABLES)
    return text[:target].capitalize()


def sentence(rng, min_words, max_words, end="."):
    words = [rng.choice(WORDS) for _ in range(rng.randint(min_words, max_words))]
    return " ".join(words).capitalize() + end


def fit_sentence(rng, max_chars, end="."):
    """A sentence of at most max_chars characters."""
    text = rng.choice(WORDS).capitalize()
    while True:
        word = rng.choice(WORDS)
        if len(text) + 1 + len(word) + len(end) > max_chars or rng.random() < 0.12:
            return text + end
        text += " " + word
