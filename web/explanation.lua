-- Makes the explanation page from docs/physics.md (the document pandoc reads) and one section
-- of the README, which comes first: the metadata fields readme and readme-section name the file
-- and the section's title. Links to Markdown files, which are not on the site, go to the part of
-- the page made from them, or become plain text when it has no part made from them.

local section_id = 'from-the-readme'

local function readme_section(path, section_title)
  local file = assert(io.open(path, 'r'))
  local readme = pandoc.read(file:read('a'), 'gfm')
  file:close()
  local blocks = pandoc.List()
  local inside = false
  for _, block in ipairs(readme.blocks) do
    if block.t == 'Header' and block.level <= 2 then
      if inside then break end
      inside = pandoc.utils.stringify(block.content) == section_title
    end
    if inside then blocks:insert(block) end
  end
  if #blocks == 0 then error(path .. ' has no section "' .. section_title .. '"') end
  blocks[1].identifier = section_id
  return blocks
end

-- Links between the page's two sources go within the page; those to other Markdown files become
-- their text.
local function local_links(physics_path, physics_id)
  local physics_name = physics_path:match('[^/]*$')
  return {
    Link = function(link)
      local target = link.target:match('^([^#]*)')
      if not target:match('%.md$') then return nil end
      if target:match('README%.md$') then
        link.target = '#' .. section_id
      elseif target:match('[^/]*$') == physics_name then
        link.target = '#' .. physics_id
      else
        return link.content
      end
      return link
    end,
  }
end

-- The physics document's title and sections become one level lower, under the page's title.
local one_level_down = {
  Header = function(header)
    header.level = header.level + 1
    return header
  end,
}

function Pandoc(doc)
  local physics = doc.blocks:walk(one_level_down)
  local physics_title = physics:find_if(function(block) return block.t == 'Header' end)
  if not physics_title then error(PANDOC_STATE.input_files[1] .. ' has no title') end
  local blocks = pandoc.List({ pandoc.Para({ pandoc.Link('Back to the demo', 'index.html') }) })
  local stringify = pandoc.utils.stringify
  blocks:extend(readme_section(stringify(doc.meta.readme), stringify(doc.meta['readme-section'])))
  blocks:extend(physics)
  doc.meta.readme = nil
  doc.meta['readme-section'] = nil
  return pandoc.Pandoc(blocks, doc.meta):walk(local_links(PANDOC_STATE.input_files[1], physics_title.identifier))
end
