/* A program outside the project that sizes and draws a symbol through the installed library. */
#include <dotweave/writer.h>

#include <stdio.h>
#include <stdlib.h>

int main(void) {
    static const uint8_t payload[] = "installed";
    GridParams p = {0};
    p.scanResolution = 300;
    p.printResolutionX = p.printResolutionY = 600;
    p.requestedCharsPerLine = 8;
    p.data = payload;
    p.dataLength = sizeof payload;
    p.minEccLevel = 20;
    uint16_t w = 0, h = 0;
    if (GetGridParam(&p, &w, &h) != DW_OK) return 1;
    MonoBitmap b = {0, w, h, (w + 7) / 8, 1, 1, NULL};
    b.bits = malloc((size_t)b.bytesPerLine * h);
    const int32_t r = FillGrid(&p, &b);
    free(b.bits);
    printf("%d %u %u\n", r, w, h);
    return r == DW_OK ? 0 : 1;
}
