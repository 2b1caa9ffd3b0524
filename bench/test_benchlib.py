"""The bench library's reading of marks and its pages: python3 -m unittest discover bench."""
import os
import tempfile
import unittest

import benchlib

FRAME = "<html><body><p>瓴丹</p></BODY></html>".encode("gbk")


def mark(name, ms, detail=""):
    return (name, int(ms * 1e6), detail)


class ClickTo(unittest.TestCase):
    def test_eachClick_pairsWithTheNextMarkBeforeTheFollowingClick(self):
        cases = [
            # (marks, ms from each click to "file-written")
            ([mark("click", 0), mark("file-written", 2)], [2.0]),
            # A mark before any click belongs to no preview.
            ([mark("file-written", 1), mark("click", 5), mark("file-written", 8)], [3.0]),
            # A click whose preview wrote nothing gives no figure, and does not take the next
            # preview's mark.
            ([mark("click", 0), mark("click", 10), mark("file-written", 11)], [1.0]),
            # Only the first mark after a click counts.
            ([mark("click", 0), mark("file-written", 4), mark("file-written", 9)], [4.0]),
        ]
        for marks, expected in cases:
            with self.subTest(marks=marks):
                self.assertEqual(benchlib.click_to(marks, "file-written"), expected)


class Stalls(unittest.TestCase):
    def test_longestStall_isTakenApartBeforeAndAfterTheFirstClick(self):
        marks = [mark("stall", 1, "ms=120.5"), mark("stall", 2, "ms=60.0"), mark("click", 3),
                 mark("stall", 4, "ms=55.0"), mark("click", 5), mark("stall", 6, "ms=70.0")]
        self.assertEqual(benchlib.stalls(marks), (120.5, 70.0))


class LinuxWritten(unittest.TestCase):
    def test_savedRun_givesTheProgramsMedianAtEachSize_notTheBaselines(self):
        program = [mark("click", 0), mark("file-written", 1), mark("click", 10),
                   mark("file-written", 13), mark("click", 20), mark("file-written", 22)]
        baseline = [mark("click", 0), mark("file-written", 50)]
        rounds = [[[0, program], [0, baseline]], [[0, program[:2]], [0, baseline]]]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "run.json")
            benchlib.save(path, results={"100 KB": rounds, "1 MB": rounds[:1]})
            figures, source = benchlib.linux_written(path)
        # 100 KB: 1, 3, 2 and 1 ms; 1 MB: 1, 3 and 2 ms.
        self.assertEqual(figures, {"100 KB": 1.5, "1 MB": 2.0})
        self.assertIn("run.json", source)


class Padded(unittest.TestCase):
    def test_pageGrowsToTheSize_inFrontOfTheBody_andStaysGbk(self):
        for size in (1024, 100 * 1024, 1024 * 1024):
            with self.subTest(size=size):
                page = benchlib.padded(FRAME, size, 18400)
                self.assertGreaterEqual(len(page), size - 8)
                self.assertLess(len(page), size + 1024)
                self.assertTrue(page.startswith(FRAME[:FRAME.index(b"</BODY>")]))
                self.assertTrue(page.endswith(b"</BODY></html>"))
                page.decode("gbk")


class Quartiles(unittest.TestCase):
    def test_quartiles_needFourFigures_andLeaveOutTheMissing(self):
        cases = [([1, 2, 3], None), ([1, None, 2, 3], None), ([1, 2, 3, 4], (1.25, 3.75))]
        for xs, expected in cases:
            with self.subTest(xs=xs):
                self.assertEqual(benchlib.quartiles(xs), expected)


if __name__ == "__main__":
    unittest.main()
