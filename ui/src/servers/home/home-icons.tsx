// Icons of the servers tab's tool bar and empty states.
import { drawings, sizedLineIcons } from '../../core/ui/icons';

const line = sizedLineIcons('h-4 w-4');

export const HomeIcons = {
  Refresh: line(drawings.refresh),
  Plus: line(drawings.plus),
  Trash: line(drawings.trash),
  Offline: line(
    <>
      <path d="M2 8.5a15 15 0 0 1 20 0M5 12a10 10 0 0 1 14 0M8.5 15.5a5 5 0 0 1 7 0" />
      <path d="M12 19h.01M3 3l18 18" />
    </>,
  ),
  Close: line(drawings.close),
  Star: line(drawings.star, { fillable: true }),
  Servers: line(drawings.servers),
};
