# Draws docs/drift.png from the series that `driftplot series DIR` writes.
# Call: gnuplot -e "series='DIR'; output='docs/drift.png'" docs/plot-drift.gnuplot

if (!exists("series")) series = "."
if (!exists("output")) output = "docs/drift.png"

set terminal pngcairo size 1100,820 font "DejaVu Sans,11" noenhanced
set output output
set datafile separator ","

rates = "30 60 144"
file(fps) = sprintf("%s/drift-%sfps.csv", series, fps)
colours = "#d95f02 #1b9e77 #7570b3"

set logscale y
set format y "10^{%L}"
set termoption enhanced
set grid xtics ytics mytics lc rgb "#dddddd"
set xrange [0:10]
set key bottom right box opaque
set tmargin 2.5

# The key script, shaded: thrust held, then the quarter turn, then thrust again.
set object 1 rect from 1.0, graph 0 to 2.0, graph 1 behind fc rgb "#f2f2f2" fs solid 1.0 noborder
set object 2 rect from 3.5, graph 0 to 4.5, graph 1 behind fc rgb "#f2f2f2" fs solid 1.0 noborder
set label 1 "up held" at 1.5, graph 1.04 center
set label 2 "left: 39 updates" at 2.0, graph 1.04 left
set label 3 "up held" at 4.0, graph 1.04 center
set arrow 1 from 2.0, graph 0 to 2.0, graph 1 nohead dt 2 lc rgb "#999999"

set multiplot layout 2,1 title "Euler minus RK4 for the same keys, stepped at three frame rates" font ",13"

set ylabel "|position difference| (world units, log scale)"
set yrange [1e-4:1]
unset xlabel
plot for [i=1:3] file(word(rates, i)) using 1:($4 > 0 ? $4 : 1/0) with lines lw 2 \
     lc rgb word(colours, i) title sprintf("%s fps", word(rates, i))

unset label 1
unset label 2
unset label 3
set ylabel "|velocity difference| (units/s, log scale)"
set xlabel "time (s)"
set yrange [1e-4:3]
plot for [i=1:3] file(word(rates, i)) using 1:($7 > 0 ? $7 : 1/0) with lines lw 2 \
     lc rgb word(colours, i) title sprintf("%s fps", word(rates, i))

unset multiplot
