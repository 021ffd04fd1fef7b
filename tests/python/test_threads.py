"""The GIL is released while the library reads, and Ctrl-C (KeyboardInterrupt) cancels a
read: the library stops at its next page and nothing is written."""
import _thread
import threading

import pytest

import dotweave
from conftest import document_bytes


@pytest.fixture(scope="module")
def pages():
    data = document_bytes(200000, 7)
    sheets = dotweave.encode(data, name="pages.bin")
    return data, [sheets.array(k) for k in range(len(sheets))]


def test_python_runs_on_other_threads_while_a_read_is_inside_the_library(pages):
    data, arrays = pages
    counter = [0]
    seen = []  # the main thread's counter at each page the library reports
    stop = threading.Event()

    def count():
        while not stop.is_set():
            counter[0] += 1

    counting = threading.Thread(target=count)
    counting.start()
    try:
        document = dotweave.decode(arrays * 2, progress=lambda done, total: seen.append(counter[0]))
    finally:
        stop.set()
        counting.join()
    assert document.data == data
    assert len(seen) == 2 * len(arrays)
    # with the GIL held through the read the counting thread could not run between the reports
    assert seen[-1] > seen[0]


def test_two_threads_read_their_own_documents_at_once(pages):
    data, arrays = pages
    other = document_bytes(20000, 8)
    other_pages = list(dotweave.encode(other, name="other.bin"))
    inside = {"now": 0, "most": 0}
    lock = threading.Lock()
    results = {}

    def read(key, source):
        def progress(done, total):
            with lock:  # both calls inside decode, one reporting while the other is still reading
                inside["most"] = max(inside["most"], inside["now"])

        with lock:
            inside["now"] += 1
        try:
            results[key] = dotweave.decode(source, progress=progress).data
        finally:
            with lock:
                inside["now"] -= 1

    threads = [threading.Thread(target=read, args=("big", arrays * 2)),
               threading.Thread(target=read, args=("small", other_pages * 4))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == {"big": data, "small": other}
    assert inside["most"] == 2, "the two reads overlapped inside the library"


def test_keyboard_interrupt_cancels_a_read_and_nothing_is_written(pages, tmp_path):
    _, arrays = pages
    reported = []

    def interrupt_at_first_page(done, total):
        reported.append(done)
        if done == 1:
            _thread.interrupt_main()  # as Ctrl-C does: the signal reaches the main thread

    with pytest.raises(KeyboardInterrupt):
        document = dotweave.decode(arrays * 4, progress=interrupt_at_first_page)
        document.save(tmp_path)
    assert 1 <= len(reported) < 4 * len(arrays), "the read stopped before its last page"
    assert list(tmp_path.iterdir()) == []


def test_an_exception_of_the_progress_callable_cancels_and_is_raised(pages):
    _, arrays = pages

    def fail(done, total):
        raise RuntimeError("stop here")

    with pytest.raises(RuntimeError, match="stop here"):
        dotweave.decode(arrays, progress=fail)
